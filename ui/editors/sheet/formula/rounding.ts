// ROUND, ROUNDUP and ROUNDDOWN. x × 10^d is rarely exact in binary
// (2,675 × 100 is 267,49999999999997), so ROUND and ROUNDUP nudge it by a few
// units in its last place: enough to undo the product's error, never enough
// to move a value that truly lies below a half (0,4999999999) or above a whole.

export type RoundingMode = 'round' | 'up' | 'down';

const NUDGE = 8 * Number.EPSILON;

export function roundTo(x: number, digits: number, mode: RoundingMode): number {
  const d = Math.trunc(digits);
  if (!Number.isFinite(x) || !Number.isFinite(d)) return NaN;
  const scale = 10 ** Math.abs(d);
  if (!Number.isFinite(scale)) return d > 0 ? x : 0;
  const u = d >= 0 ? x * scale : x / scale;
  if (!Number.isFinite(u)) return x; // more digits than the value holds
  const size = Math.abs(u);
  const nudge = size * NUDGE;
  const whole = mode === 'round' ? Math.round(size + nudge) : mode === 'up' ? Math.ceil(size - nudge) : Math.trunc(size);
  const rounded = Math.sign(u) * whole;
  return (d >= 0 ? rounded / scale : rounded * scale) || 0;
}
