// @vitest-environment jsdom
// useLiveQuery: first load, an answer read ahead, reloads on matching change
// sets only (merged within 30 ms), out-of-order answers, failures, `live`
// false, and answers that belong to earlier dependencies never shown as the
// current ones.

import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { changeCount, publishChanges } from './changes';
import { CodedFailure, RejectedValue } from './failures';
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

async function mounted(options?: LiveQueryOptions<number>) {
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

describe('an answer read ahead', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('is handed out at once and not read again, until a change reloads it', async () => {
    const fetch = countingFetch();
    const { result } = renderHook(() => useLiveQuery(fetch, [], { tables: ['setting'], initial: 0 }), {
      wrapper: StrictMode,
    });
    expect(result.current).toMatchObject({ data: 0, loading: false, error: null });
    await elapse(100);
    expect(fetch).not.toHaveBeenCalled();
    act(() => publishChanges(['setting']));
    await elapse(30);
    expect(fetch).toHaveBeenCalledTimes(1);
    expect(result.current).toMatchObject({ data: 1, loading: false });
  });

  it('is read again when a change came after its read began and before the query listened', async () => {
    const fetch = countingFetch();
    const asOf = changeCount();
    publishChanges(['setting']);
    const { result } = renderHook(() => useLiveQuery(fetch, [], { tables: ['setting'], initial: 0, initialAsOf: asOf }));
    expect(result.current.data).toBe(0);
    await elapse(0);
    expect(fetch).toHaveBeenCalledTimes(1);
    expect(result.current).toMatchObject({ data: 1, loading: false });
  });

  it('stands only for the first dependencies', async () => {
    const { result, rerender } = renderHook(({ id }) => useLiveQuery(async () => `note ${id}`, [id], { initial: 'note 1' }), {
      initialProps: { id: 1 },
    });
    rerender({ id: 2 });
    expect(result.current).toMatchObject({ data: undefined, loading: true });
    await elapse(0);
    expect(result.current.data).toBe('note 2');
  });
});

describe('failures and earlier dependencies', () => {
  // A fetch per year whose answers the test gives by hand.
  function yearQuery() {
    const pending = new Map<string, ReturnType<typeof deferred<string[]>>>();
    const answerFor = (year: string) => {
      if (!pending.has(year)) pending.set(year, deferred<string[]>());
      return pending.get(year)!;
    };
    const hook = renderHook(({ year }) => useLiveQuery(() => answerFor(year).promise, [year]), {
      initialProps: { year: '1.G' },
    });
    return { hook, answerFor };
  }

  it('shows a failed first read as an error, not as empty data, and recovers on reload', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    let fail = true;
    const { result } = renderHook(() =>
      useLiveQuery(async () => {
        if (fail) throw new Error('database disk image is malformed');
        return ['Matematik'];
      }, []),
    );
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.data).toBeUndefined();
    expect(result.current.error?.message).toBe('database disk image is malformed');
    fail = false;
    await act(async () => result.current.reload());
    expect(result.current).toMatchObject({ data: ['Matematik'], error: null, loading: false });
  });

  it('keeps a host failure\'s code, and any other rejected value whole, inside the error', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const coded = renderHook(() => useLiveQuery(() => Promise.reject({ code: 'network', detail: 'timeout' }), []));
    await waitFor(() => expect(coded.result.current.error).not.toBeNull());
    expect(coded.result.current.error).toBeInstanceOf(CodedFailure);
    expect(coded.result.current.error).toMatchObject({ code: 'network', detail: 'timeout' });
    const rejection = { reason: 'timeout' };
    const plain = renderHook(() => useLiveQuery(() => Promise.reject(rejection), []));
    await waitFor(() => expect(plain.result.current.error).not.toBeNull());
    expect(plain.result.current.error).toBeInstanceOf(RejectedValue);
    expect((plain.result.current.error as RejectedValue).value).toBe(rejection);
  });

  it('holds no data of the previous year while the next one loads', async () => {
    const { hook, answerFor } = yearQuery();
    await act(async () => answerFor('1.G').resolve(['Dansk']));
    expect(hook.result.current.data).toEqual(['Dansk']);
    hook.rerender({ year: '2.G' });
    expect(hook.result.current).toMatchObject({ data: undefined, loading: true, error: null });
    await act(async () => answerFor('2.G').resolve(['Fysik']));
    expect(hook.result.current).toMatchObject({ data: ['Fysik'], loading: false });
  });

  it('holds no data of the previous year after the next one failed', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { hook, answerFor } = yearQuery();
    await act(async () => answerFor('1.G').resolve(['Dansk']));
    hook.rerender({ year: '2.G' });
    await act(async () => answerFor('2.G').reject('(code: 11) database disk image is malformed'));
    expect(hook.result.current.data).toBeUndefined();
    expect(hook.result.current.error?.message).toBe('(code: 11) database disk image is malformed');
    expect(hook.result.current.loading).toBe(false);
  });

  it('drops an error of the previous year once the dependencies change', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { hook, answerFor } = yearQuery();
    await act(async () => answerFor('1.G').reject('database is locked'));
    expect(hook.result.current.error).not.toBeNull();
    hook.rerender({ year: '2.G' });
    expect(hook.result.current).toMatchObject({ error: null, data: undefined, loading: true });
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
