// What every benchmark needs around its measurements: the same data on every
// run, times, percentiles, and a figure printed beside its floor with the ratio.
// Plain JavaScript so that the node benchmarks and the vite-node ones share it.

/** mulberry32: a seeded generator of numbers in [0, 1). */
export function seededRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

/** The value below which `share` (0 to 1) of `values` lie, nearest rank. */
export function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.round(share * (sorted.length - 1))];
}

/** The middle value (the upper one of an even count). */
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

/** Milliseconds `run` takes. */
export function timeSync(run) {
  const start = performance.now();
  run();
  return performance.now() - start;
}

/** Milliseconds `work` takes until its promise settles. */
export async function timed(work) {
  const start = performance.now();
  await work();
  return performance.now() - start;
}

/**
 * One row: p50 and p95 of the figure's and the floor's times, the ratio at
 * p95, and whether the figure's p95 meets `goalMs`.
 */
export function printRow(label, figure, floor, goalMs) {
  const p95 = percentile(figure, 0.95);
  const floor95 = percentile(floor, 0.95);
  const ms = (value) => value.toFixed(1).padStart(6);
  console.log(
    `${label.padEnd(9)} p50 ${ms(percentile(figure, 0.5))} ms  p95 ${ms(p95)} ms` +
      `   floor p50 ${ms(percentile(floor, 0.5))} ms  p95 ${ms(floor95)} ms` +
      `   ratio (p95) ${(p95 / floor95).toFixed(1)}×   goal p95 ≤ ${goalMs} ms: ${p95 <= goalMs ? 'met' : 'NOT met'}`,
  );
}
