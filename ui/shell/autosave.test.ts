// @vitest-environment jsdom
// Autosave under fake timers.
// Groups: the pause before a save; order of saves and changes during a save;
// failures and the newest-wins retry; flushing on unmount, unload and globally.
import { act, renderHook } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { UserFacingError } from '../data/failures';
import { AUTOSAVE_FLUSHERS, Autosave, flushAllAutosaves, useAutosave } from './autosave';

interface Call {
  value: string;
  at: number;
  settle: { resolve: () => void; reject: (error: Error) => void };
  settled: boolean;
}

/** A save whose calls the test settles by hand (or at once, with `auto`). */
function controlledSave(auto: 'resolve' | 'manual' = 'manual') {
  const calls: Call[] = [];
  let running = 0;
  let overlapped = false;
  const save = vi.fn(
    (value: string) =>
      new Promise<void>((resolve, reject) => {
        running += 1;
        if (running > 1) overlapped = true;
        const call: Call = {
          value,
          at: Date.now(),
          settled: false,
          settle: {
            resolve: () => {
              running -= 1;
              call.settled = true;
              resolve();
            },
            reject: (error) => {
              running -= 1;
              call.settled = true;
              reject(error);
            },
          },
        };
        calls.push(call);
        if (auto === 'resolve') call.settle.resolve();
      }),
  );
  return { save, calls, overlapped: () => overlapped };
}

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
  AUTOSAVE_FLUSHERS.clear();
});

describe('the pause before a save', () => {
  it('saves once, 400 ms after the last of many keystrokes', async () => {
    const { save, calls } = controlledSave('resolve');
    const autosave = new Autosave(save, 400);
    for (let t = 0; t <= 5000; t += 300) {
      autosave.schedule(`text at ${t}`);
      await vi.advanceTimersByTimeAsync(300);
    }
    // The last keystroke was at 4800; its pause ended at 5200.
    await vi.advanceTimersByTimeAsync(1000);
    expect(calls.map(({ value, at }) => ({ value, at }))).toEqual([{ value: 'text at 4800', at: 5200 }]);
    expect(autosave.currentStatus).toBe('saved');
  });

  it('uses the delay it is given', async () => {
    const { save, calls } = controlledSave('resolve');
    const autosave = new Autosave(save, 500);
    autosave.schedule('titel');
    await vi.advanceTimersByTimeAsync(499);
    expect(calls).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(calls).toHaveLength(1);
  });
});

describe('order of saves', () => {
  it('saves a change made during a running save after that save, never beside it', async () => {
    const { save, calls, overlapped } = controlledSave();
    const autosave = new Autosave(save, 400);
    autosave.schedule('a');
    await vi.advanceTimersByTimeAsync(400);
    expect(calls.map((c) => c.value)).toEqual(['a']);

    autosave.schedule('ab');
    await vi.advanceTimersByTimeAsync(1000);
    // The second pause is over, but the first save still runs.
    expect(calls.map((c) => c.value)).toEqual(['a']);

    calls[0].settle.resolve();
    await vi.advanceTimersByTimeAsync(0);
    expect(autosave.currentStatus).not.toBe('saved');
    expect(calls.map((c) => c.value)).toEqual(['a', 'ab']);
    calls[1].settle.resolve();
    await vi.advanceTimersByTimeAsync(0);
    expect(autosave.currentStatus).toBe('saved');
    expect(overlapped()).toBe(false);
  });

  it('shows pending, not saved, when the first save ends while a newer value waits', async () => {
    const { save, calls } = controlledSave();
    const autosave = new Autosave(save, 400);
    autosave.schedule('a');
    await vi.advanceTimersByTimeAsync(400);
    autosave.schedule('ab');
    calls[0].settle.resolve();
    await vi.advanceTimersByTimeAsync(0);
    expect(autosave.currentStatus).toBe('pending');
  });

  it('follows idle, pending, saving, saved', async () => {
    const { save, calls } = controlledSave();
    const seen: string[] = [];
    const autosave = new Autosave(save, 400, (s) => seen.push(s));
    expect(autosave.currentStatus).toBe('idle');
    autosave.schedule('a');
    await vi.advanceTimersByTimeAsync(400);
    calls[0].settle.resolve();
    await vi.advanceTimersByTimeAsync(0);
    expect(seen).toEqual(['pending', 'saving', 'saved']);
  });
});

describe('failures', () => {
  it('shows error and saves the same value again 3 s later', async () => {
    const { save, calls } = controlledSave();
    const autosave = new Autosave(save, 400);
    autosave.schedule('a');
    await vi.advanceTimersByTimeAsync(400);
    calls[0].settle.reject(new Error('disk full'));
    await vi.advanceTimersByTimeAsync(0);
    expect(autosave.currentStatus).toBe('error');
    expect(console.error).toHaveBeenCalledWith('Autosave failed', expect.any(Error));

    await vi.advanceTimersByTimeAsync(2999);
    expect(calls).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(calls.map((c) => c.value)).toEqual(['a', 'a']);
    calls[1].settle.resolve();
    await vi.advanceTimersByTimeAsync(0);
    expect(autosave.currentStatus).toBe('saved');
  });

  it('a failure that says why is kept with the error and not retried; the next change is saved as usual', async () => {
    const { save, calls } = controlledSave();
    const statuses: Array<[string, string | null]> = [];
    const autosave = new Autosave(save, 400, (status, failure) => statuses.push([status, failure]));
    autosave.schedule('enorm');
    await vi.advanceTimersByTimeAsync(400);
    calls[0].settle.reject(new UserFacingError('Noten er for stor til at blive gemt.'));
    await vi.advanceTimersByTimeAsync(0);
    expect(autosave.currentStatus).toBe('error');
    expect(autosave.currentFailure).toBe('Noten er for stor til at blive gemt.');
    await vi.advanceTimersByTimeAsync(30_000);
    expect(calls).toHaveLength(1);

    autosave.schedule('mindre');
    expect(autosave.currentFailure).toBeNull();
    await vi.advanceTimersByTimeAsync(400);
    calls[1].settle.resolve();
    await vi.advanceTimersByTimeAsync(0);
    expect(calls.map((c) => c.value)).toEqual(['enorm', 'mindre']);
    expect(statuses).toEqual([
      ['pending', null],
      ['saving', null],
      ['error', 'Noten er for stor til at blive gemt.'],
      ['pending', null],
      ['saving', null],
      ['saved', null],
    ]);
  });

  it('still writes a value refused that way when the editor closes', async () => {
    const { save, calls } = controlledSave();
    const autosave = new Autosave(save, 400);
    const detach = autosave.attach();
    autosave.schedule('enorm');
    await vi.advanceTimersByTimeAsync(400);
    calls[0].settle.reject(new UserFacingError('Noten er for stor til at blive gemt.'));
    await vi.advanceTimersByTimeAsync(0);
    detach();
    await vi.advanceTimersByTimeAsync(0);
    expect(calls.map((c) => c.value)).toEqual(['enorm', 'enorm']);
  });

  it('retries every 3 s for as long as the save fails', async () => {
    const { save, calls } = controlledSave();
    const autosave = new Autosave(save, 400);
    autosave.schedule('a');
    for (let attempt = 0; attempt < 4; attempt += 1) {
      await vi.advanceTimersByTimeAsync(attempt === 0 ? 400 : 3000);
      calls[attempt].settle.reject(new Error('locked'));
      await vi.advanceTimersByTimeAsync(0);
    }
    expect(calls.map((c) => c.value)).toEqual(['a', 'a', 'a', 'a']);
    expect(autosave.currentStatus).toBe('error');
  });

  // A newer value wins whether it was typed while the failing save ran (and
  // already queued behind it) or after the failure.
  it.each([
    { when: 'after the failure', typeBeforeFailure: false },
    { when: 'while the failing save ran', typeBeforeFailure: true },
  ])('writes the newer value typed $when and never the failed one', async ({ typeBeforeFailure }) => {
    const { save, calls } = controlledSave();
    const autosave = new Autosave(save, 400);
    autosave.schedule('old');
    await vi.advanceTimersByTimeAsync(400);
    if (typeBeforeFailure) {
      autosave.schedule('new');
      await vi.advanceTimersByTimeAsync(400);
    }
    calls[0].settle.reject(new Error('busy'));
    await vi.advanceTimersByTimeAsync(0);
    if (!typeBeforeFailure) {
      autosave.schedule('new');
      await vi.advanceTimersByTimeAsync(400);
    }
    calls[1].settle.resolve();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(calls.map((c) => c.value)).toEqual(['old', 'new']);
    expect(autosave.currentStatus).toBe('saved');
  });

  it('keeps the chain going after a save that throws before it returns a promise', async () => {
    const save = vi.fn((value: string) => {
      if (value === 'bad') throw new Error('sync');
      return Promise.resolve();
    });
    const autosave = new Autosave(save, 400);
    autosave.schedule('bad');
    await expect(autosave.flush()).resolves.toBeUndefined();
    autosave.schedule('good');
    await autosave.flush();
    expect(save).toHaveBeenLastCalledWith('good');
    expect(autosave.currentStatus).toBe('saved');
  });
});

describe('flushing', () => {
  it('saves at once on flush and settles when the save has', async () => {
    const { save, calls } = controlledSave();
    const autosave = new Autosave(save, 400);
    autosave.schedule('a');
    let flushed = false;
    void autosave.flush().then(() => (flushed = true));
    expect(calls.map((c) => c.value)).toEqual([]);
    await vi.advanceTimersByTimeAsync(0);
    expect(calls.map((c) => c.value)).toEqual(['a']);
    expect(flushed).toBe(false);
    calls[0].settle.resolve();
    await vi.advanceTimersByTimeAsync(0);
    expect(flushed).toBe(true);
    // The pause that was running does not save a second time.
    await vi.advanceTimersByTimeAsync(1000);
    expect(calls).toHaveLength(1);
  });

  it('writes the change when the editor closes 100 ms after the last keystroke', async () => {
    const { save, calls } = controlledSave('resolve');
    const { result, unmount } = renderHook(() => useAutosave(save));
    act(() => result.current.schedule('sidste ord'));
    await vi.advanceTimersByTimeAsync(100);
    unmount();
    await vi.advanceTimersByTimeAsync(0);
    expect(calls.map((c) => c.value)).toEqual(['sidste ord']);
    expect(AUTOSAVE_FLUSHERS.size).toBe(0);
  });

  it('stops retrying once the editor is closed, so a late retry cannot overwrite a newer editor', async () => {
    const { save, calls } = controlledSave();
    const { result, unmount } = renderHook(() => useAutosave(save));
    act(() => result.current.schedule('a'));
    unmount();
    await vi.advanceTimersByTimeAsync(0);
    calls[0].settle.reject(new Error('offline'));
    await vi.advanceTimersByTimeAsync(10_000);
    expect(calls).toHaveLength(1);
  });

  it('survives the double mount of strict mode: one flusher, and the change still written on close', async () => {
    const { save, calls } = controlledSave('resolve');
    const { result, unmount } = renderHook(() => useAutosave(save), { wrapper: StrictMode });
    expect(AUTOSAVE_FLUSHERS.size).toBe(1);
    act(() => result.current.schedule('tekst'));
    unmount();
    await vi.advanceTimersByTimeAsync(0);
    expect(calls.map((c) => c.value)).toEqual(['tekst']);
    expect(AUTOSAVE_FLUSHERS.size).toBe(0);
  });

  it.each(['beforeunload', 'pagehide'])('flushes on %s', async (event) => {
    const { save, calls } = controlledSave('resolve');
    const { result } = renderHook(() => useAutosave(save));
    act(() => result.current.schedule('tekst'));
    window.dispatchEvent(new Event(event));
    await vi.advanceTimersByTimeAsync(0);
    expect(calls.map((c) => c.value)).toEqual(['tekst']);
  });

  it('saves with the newest save function the editor passed', async () => {
    const first = vi.fn(() => Promise.resolve());
    const second = vi.fn(() => Promise.resolve());
    const { result, rerender } = renderHook(({ save }) => useAutosave<string>(save), {
      initialProps: { save: first },
    });
    act(() => result.current.schedule('x'));
    rerender({ save: second });
    await act(() => vi.advanceTimersByTimeAsync(400));
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledWith('x');
    expect(result.current.status).toBe('saved');
  });

  it('resolves flushAllAutosaves at once when nothing is pending', async () => {
    renderHook(() => useAutosave(controlledSave().save));
    let done = false;
    void flushAllAutosaves().then(() => (done = true));
    // No time passes: only the promise callbacks run.
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(true);
  });

  it('resolves flushAllAutosaves after both pending editors have saved, even when one fails', async () => {
    const content = controlledSave();
    const title = controlledSave();
    const a = renderHook(() => useAutosave(content.save));
    const b = renderHook(() => useAutosave(title.save, 500));
    act(() => {
      a.result.current.schedule('indhold');
      b.result.current.schedule('titel');
    });
    let done = false;
    void flushAllAutosaves().then(() => (done = true));
    await vi.advanceTimersByTimeAsync(0);
    expect([content.calls.length, title.calls.length]).toEqual([1, 1]);

    content.calls[0].settle.resolve();
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(false);
    title.calls[0].settle.reject(new Error('nope'));
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(true);
  });
});
