// Toast durations: error toasts a fixed 6 s, others 70 ms per character within 3-9 s.
import { describe, expect, it } from 'vitest';
import { toastDuration } from './toast';

describe('toastDuration', () => {
  it.each([
    [10, 'ok', 3_000],
    [43, 'ok', 3_010],
    [100, 'ok', 7_000],
    [128, 'ok', 8_960],
    [200, 'ok', 9_000],
    [0, 'ok', 3_000],
    [5, 'error', 6_000],
    [300, 'error', 6_000],
  ] as const)('%d characters, tone %s: %d ms', (length, tone, ms) => {
    expect(toastDuration('x'.repeat(length), tone)).toBe(ms);
  });
});
