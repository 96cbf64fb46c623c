// The inspector's font sizes: the preset steps "Mindre" and "Større" walk,
// and the list that always holds the size the text has now.

export const PRESET_SIZES: readonly number[] = [24, 28, 32, 36, 40, 48, 56, 64, 72, 88, 96, 120];
const SMALLEST = 12;
const LARGEST = 200;

export function smallerSize(size: number): number {
  const below = PRESET_SIZES.filter((preset) => preset < size);
  return Math.max(SMALLEST, below.length > 0 ? below[below.length - 1] : size - 4);
}

export function largerSize(size: number): number {
  return Math.min(LARGEST, PRESET_SIZES.find((preset) => preset > size) ?? size + 8);
}

export function sizeChoices(size: number): number[] {
  return [...new Set([...PRESET_SIZES, size])].sort((a, b) => a - b);
}
