// A guard for the buttons that add something: a second press of the same
// button while the first is still at work, or within a double-click's time
// of it, adds nothing, so a double press never makes two slides or cards.

export const REPEAT_MS = 500;

export interface PressGuard {
  /** Runs `work` unless a press of `key` is at work or just finished; answers whether it ran. */
  run: (key: string, work: () => unknown) => boolean;
}

export function createPressGuard(now: () => number = () => performance.now(), repeatMs = REPEAT_MS): PressGuard {
  const busy = new Set<string>();
  const last = new Map<string, number>();
  return {
    run(key, work) {
      const before = last.get(key);
      if (busy.has(key) || (before !== undefined && now() - before < repeatMs)) return false;
      last.set(key, now());
      let result: unknown;
      try {
        result = work();
      } catch (error) {
        last.set(key, now());
        throw error;
      }
      if (result instanceof Promise) {
        busy.add(key);
        const done = () => {
          busy.delete(key);
          last.set(key, now());
        };
        result.then(done, done);
      }
      return true;
    },
  };
}
