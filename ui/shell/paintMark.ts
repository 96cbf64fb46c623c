// Notes on the root element when a screen has first been painted, as the
// wall-clock time of the paint in milliseconds since the epoch: the start-up
// benchmark compares it with the moment the process was started, on the same
// clock, and the blank page it is measured against sets the same mark.

const marked = new Set<string>();

/**
 * Runs `run` in a task queued from the next frame's callback, which runs after
 * that frame has been painted: work the first screen does not need waits
 * here. Answers a function that cancels it.
 */
export function afterNextPaint(run: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(run, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}

/** Resolves after the next frame has been painted. */
export function nextPaint(): Promise<void> {
  return new Promise((resolve) => afterNextPaint(resolve));
}

/**
 * Sets `data-<name>` once per page life, in a task queued from the next
 * frame's callback, which runs after that frame has been painted.
 */
export function markPaintedOnce(name: string): void {
  if (marked.has(name)) return;
  marked.add(name);
  afterNextPaint(() => {
    document.documentElement.dataset[name] = String(performance.timeOrigin + performance.now());
  });
}
