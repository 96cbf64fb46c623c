// @vitest-environment jsdom
// useLiveQuery: first load, reloads on matching change sets only (merged
// within 30 ms), out-of-order answers, failures, and `live` false.

import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { publishChanges } from './changes';
import { useLiveQuery, type LiveQueryOptions } from './useLiveQuery';

afterEach(cleanup);

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

// A fetch that answers the number of calls so far.
function countingFetch() {
  let calls = 0;
  return vi.fn(async () => ++calls);
}

// Lets pending answers and due timers run (the change tests use fake timers).
const elapse = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

async function mounted(options?: LiveQueryOptions) {
  const fetch = countingFetch();
  const hook = renderHook(() => useLiveQuery(fetch, [], options));
  await elapse(0);
  expect(hook.result.current.data).toBe(1);
  return { fetch, hook };
}

describe('loading', () => {
  it('is loading until the first answer, then holds the data', async () => {
    const answer = deferred<string>();
    const { result } = renderHook(() => useLiveQuery(() => answer.promise, []));
    expect(result.current).toMatchObject({ loading: true, data: undefined, error: null });
    await act(async () => answer.resolve('rækker'));
    expect(result.current).toMatchObject({ loading: false, data: 'rækker', error: null });
  });

  it('keeps the last good data and wraps a plain-text failure into an Error', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    let fail = false;
    const { result } = renderHook(() =>
      useLiveQuery(async () => {
        if (fail) throw 'Databasen er ikke indlæst: sqlite:tavrun.db';
        return 'rækker';
      }, []),
    );
    await waitFor(() => expect(result.current.data).toBe('rækker'));
    fail = true;
    await act(async () => result.current.reload());
    expect(result.current.data).toBe('rækker');
    expect(result.current.error).toBeInstanceOf(Error);
    expect(result.current.error?.message).toBe('Databasen er ikke indlæst: sqlite:tavrun.db');
  });

  it('drops an older answer that arrives after a newer one', async () => {
    const answers = [deferred<string>(), deferred<string>()];
    let call = 0;
    const { result } = renderHook(() => useLiveQuery(() => answers[call++].promise, []));
    act(() => result.current.reload());
    await act(async () => answers[1].resolve('ny'));
    await act(async () => answers[0].resolve('gammel'));
    expect(result.current.data).toBe('ny');
  });

  it('fetches again when a dependency changes', async () => {
    const { result, rerender } = renderHook(({ id }) => useLiveQuery(async () => `note ${id}`, [id]), {
      initialProps: { id: 1 },
    });
    await waitFor(() => expect(result.current.data).toBe('note 1'));
    rerender({ id: 2 });
    await waitFor(() => expect(result.current.data).toBe('note 2'));
  });
});

describe('reloading on changes', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each([
    { tables: undefined, changes: ['note'], reloads: true },
    { tables: undefined, changes: ['note.content'], reloads: false },
    { tables: ['note'], changes: ['note.content'], reloads: false },
    { tables: ['note.content'], changes: ['note.content'], reloads: true },
    { tables: ['subject'], changes: ['note'], reloads: false },
    { tables: ['subject'], changes: ['*'], reloads: true },
  ])('tables $tables, change set $changes: reload $reloads', async ({ tables, changes, reloads }) => {
    const { fetch } = await mounted({ tables });
    act(() => publishChanges(changes));
    await elapse(100);
    expect(fetch).toHaveBeenCalledTimes(reloads ? 2 : 1);
  });

  it('merges changes 10 ms apart into one reload about 30 ms after the last', async () => {
    const { fetch, hook } = await mounted();
    for (let i = 0; i < 3; i++) {
      act(() => publishChanges(['note']));
      await elapse(10);
    }
    // The last change came at 20 ms, so its reload is due at 50 ms.
    await elapse(19);
    expect(fetch).toHaveBeenCalledTimes(1);
    await elapse(1);
    expect(fetch).toHaveBeenCalledTimes(2);
    expect(hook.result.current).toMatchObject({ data: 2, loading: false });
    await elapse(100);
    expect(fetch).toHaveBeenCalledTimes(2);
  });

  it('keeps loading false and the old data while a change reloads', async () => {
    const answers = [deferred<string>(), deferred<string>()];
    let call = 0;
    const { result } = renderHook(() => useLiveQuery(() => answers[call++].promise, []));
    await act(async () => answers[0].resolve('gammel'));
    act(() => publishChanges(['note']));
    await elapse(30);
    expect(call).toBe(2);
    expect(result.current).toMatchObject({ data: 'gammel', loading: false });
    await act(async () => answers[1].resolve('ny'));
    expect(result.current.data).toBe('ny');
  });

  it('does not reload on changes when live is false, nor after unmount', async () => {
    const still = await mounted({ live: false });
    const gone = await mounted();
    gone.hook.unmount();
    act(() => publishChanges(['*']));
    await elapse(100);
    expect(still.fetch).toHaveBeenCalledTimes(1);
    expect(gone.fetch).toHaveBeenCalledTimes(1);
  });
});
