// The colours and typeface of a chart. Slides pass their theme's colours;
// every other caller keeps the defaults, with a white background when the
// chart becomes a picture.

/** Series (or pie slice) i takes colour i mod 8. */
export const PALETTE: readonly string[] = ['#1F88C7', '#E0A21B', '#2E9E5B', '#D9534F', '#7A5AC8', '#14A3A3', '#E5739F', '#8A8F98'];

export interface ChartStyle {
  /** Title and legend text. */
  text: string;
  /** Axis labels, the axis line and messages. */
  muted: string;
  /** Grid lines. */
  grid: string;
  /** A full background of this colour; none when null. */
  bg: string | null;
  font: string;
}

const DEFAULT_STYLE: Readonly<ChartStyle> = Object.freeze({
  text: '#2B2B2E',
  muted: '#6B6F76',
  grid: '#E3E6EA',
  bg: null,
  font: '"Helvetica Neue", Helvetica, Arial, sans-serif',
});

/** The defaults with the given fields over them (a field given as undefined keeps its default). */
export function chartStyle(given: Partial<ChartStyle> = {}): ChartStyle {
  const style: ChartStyle = { ...DEFAULT_STYLE };
  for (const key of Object.keys(DEFAULT_STYLE) as (keyof ChartStyle)[]) {
    const value = given[key];
    if (value !== undefined) (style as unknown as Record<string, unknown>)[key] = value;
  }
  return style;
}
