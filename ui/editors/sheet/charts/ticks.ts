// The tick values of a chart axis: round steps (1, 2, 2,5 or 5 times a power
// of ten) that cover the values with about `count` intervals.

import { formatGeneral } from '../cellFormat';

const STEPS = [1, 2, 2.5, 5, 10];

/** Rounded to 12 significant digits, so 0.1 × 3 reads 0.3. */
const round12 = (value: number) => Number(value.toPrecision(12));

/** Ticks from at or below `min` to at or above `max`; none when the bounds are not finite numbers. */
export function ticks(min: number, max: number, count = 5): number[] {
  if (!Number.isFinite(min) || !Number.isFinite(max) || !(count > 0)) return [];
  if (min === max) {
    const widen = min === 0 ? 0.5 : Math.abs(min) / 2;
    min -= widen;
    max += widen;
  }
  const raw = Math.abs(max - min) / count;
  // A span too wide for a double has no round step.
  if (!Number.isFinite(raw) || raw === 0) return [];
  const magnitude = 10 ** Math.floor(Math.log10(raw));
  const step = STEPS.map((s) => s * magnitude).find((s) => s >= raw) ?? 10 * magnitude;
  const low = Math.min(min, max);
  const high = Math.max(min, max);
  const first = Math.floor(low / step);
  const last = Math.ceil(high / step);
  const values: number[] = [];
  for (let i = first; i <= last; i++) values.push(round12(i * step) || 0);
  return values;
}

/** A tick's label: the general display of the tick at 6 significant digits. */
export function tickLabel(tick: number): string {
  return formatGeneral(Number(tick.toPrecision(6)));
}
