// @vitest-environment jsdom
// The archive's coalesced reload: a burst of published changes (a bulk import
// of 200 files) reloads a handful of times, not once per file; unrelated
// changes reload nothing.
import { renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { publishChanges } from '../../data/changes';
import { useCoalescedReload } from './useCoalescedReload';

afterEach(() => vi.useRealTimers());

describe('useCoalescedReload', () => {
  it('reloads once per 400 ms window while 200 changes arrive 10 ms apart', () => {
    vi.useFakeTimers();
    const reload = vi.fn();
    renderHook(() => useCoalescedReload(reload, ['attachment', 'attachment_text']));
    for (let i = 0; i < 200; i += 1) {
      publishChanges(['attachment']);
      vi.advanceTimersByTime(10);
    }
    vi.advanceTimersByTime(400);
    expect(reload).toHaveBeenCalledTimes(5);
  });

  it('ignores changes of other tables and stops listening when unmounted', () => {
    vi.useFakeTimers();
    const reload = vi.fn();
    const { unmount } = renderHook(() => useCoalescedReload(reload, ['attachment']));
    publishChanges(['note']);
    vi.advanceTimersByTime(1000);
    expect(reload).not.toHaveBeenCalled();
    publishChanges(['attachment']);
    unmount();
    vi.advanceTimersByTime(1000);
    expect(reload).not.toHaveBeenCalled();
  });
});
