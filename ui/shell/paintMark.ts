// Notes on the root element when a screen has first been painted, as the
// wall-clock time of the paint in milliseconds since the epoch: the start-up
// benchmark compares it with the moment the process was started, on the same
// clock, and the blank page it is measured against sets the same mark.

const marked = new Set<string>();

/**
 * Sets `data-<name>` once per page life, in a task queued from the next
 * frame's callback, which runs after that frame has been painted.
 */
export function markPaintedOnce(name: string): void {
  if (marked.has(name)) return;
  marked.add(name);
  requestAnimationFrame(() =>
    setTimeout(() => {
      document.documentElement.dataset[name] = String(performance.timeOrigin + performance.now());
    }, 0),
  );
}
