// The double-press guard on a made-up clock: repeats within the window and
// presses while the first is at work are ignored; other buttons are not.
import { describe, expect, it } from 'vitest';
import { createPressGuard } from './pressGuard';

function clockedGuard() {
  let time = 0;
  const guard = createPressGuard(() => time, 500);
  return { guard, advance: (ms: number) => (time += ms) };
}

describe('the press guard', () => {
  it('runs a second press only after the repeat window, and other keys at once', () => {
    const { guard, advance } = clockedGuard();
    const runs: string[] = [];
    expect(guard.run('slide', () => runs.push('a'))).toBe(true);
    advance(200);
    expect(guard.run('slide', () => runs.push('b'))).toBe(false);
    expect(guard.run('text', () => runs.push('t'))).toBe(true);
    advance(500);
    expect(guard.run('slide', () => runs.push('c'))).toBe(true);
    expect(runs).toEqual(['a', 't', 'c']);
  });

  it('ignores presses while the work is still running, and counts the window from its end', async () => {
    const { guard, advance } = clockedGuard();
    let finish = () => {};
    const work = new Promise<void>((resolve) => (finish = resolve));
    expect(guard.run('card', () => work)).toBe(true);
    advance(5000);
    expect(guard.run('card', () => undefined)).toBe(false);
    finish();
    await work;
    await Promise.resolve();
    expect(guard.run('card', () => undefined)).toBe(false);
    advance(500);
    expect(guard.run('card', () => undefined)).toBe(true);
  });
});
