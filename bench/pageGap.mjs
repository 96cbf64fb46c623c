// How long the page's thread is held: a 10 ms timer in the page that keeps
// the longest gap between its ticks, for the benchmarks that watch whether
// the window stays responsive while it works.

/** Page code that starts the timer (again, from nothing, if it ran). */
export const WATCH_GAPS = `
  window.__gap = 0;
  let last = performance.now();
  clearInterval(window.__ticker);
  window.__ticker = setInterval(() => {
    const now = performance.now();
    window.__gap = Math.max(window.__gap, now - last);
    last = now;
  }, 10);`;

/** The longest gap in ms since the timer started in `app`'s page. */
export function longestGap(app) {
  return app.execute('return window.__gap;');
}
