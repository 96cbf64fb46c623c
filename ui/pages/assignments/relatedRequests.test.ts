// The related search's scheduling: the pause before a search, a newer
// request cancelling the wait, only the newest answer shown (also when an
// older one comes later), a failure kept apart from the results, and stop.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { RelatedAnswer, RelatedRequest } from '../../data/search/search';
import { RelatedRequests, type RelatedState } from './relatedRequests';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function answer(title: string, terms: string[] = []): RelatedAnswer {
  return { results: [{ doc: { title } } as RelatedAnswer['results'][number]], queryTerms: terms };
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((ok, fail) => ((resolve = ok), (reject = fail)));
  return { promise, resolve, reject };
}

function setup() {
  const calls: Array<{ request: RelatedRequest; answer: ReturnType<typeof deferred<RelatedAnswer>> }> = [];
  const states: RelatedState[] = [];
  const requests = new RelatedRequests((request) => {
    const pending = deferred<RelatedAnswer>();
    calls.push({ request, answer: pending });
    return pending.promise;
  });
  requests.subscribe(() => states.push(requests.getState()));
  const last = () => states[states.length - 1];
  return { requests, calls, last };
}

describe('related requests', () => {
  it('searches 600 ms after the last change, with the request as it is then', async () => {
    const { requests, calls, last } = setup();
    let typed = 'm';
    requests.request(() => ({ focusText: typed }));
    typed = 'mu';
    requests.request(() => ({ focusText: typed }));
    await vi.advanceTimersByTimeAsync(400);
    typed = 'musik';
    expect(last().searching).toBe(true);
    await vi.advanceTimersByTimeAsync(199);
    expect(calls).toHaveLength(0);
    expect(calls).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(calls.map((call) => call.request.focusText)).toEqual(['musik']);
    calls[0].answer.resolve(answer('Barok', ['a', 'b', 'c', 'd', 'e', 'f', 'g']));
    await vi.advanceTimersByTimeAsync(0);
    expect(last()).toMatchObject({ searching: false, terms: ['a', 'b', 'c', 'd', 'e', 'f'], error: null });
    expect(last().results.map((result) => result.doc.title)).toEqual(['Barok']);
  });

  it('an older answer that comes after a newer one is dropped, and leaves the spinner to the newest', async () => {
    const { requests, calls, last } = setup();
    requests.request(() => ({ focusText: 'første' }));
    await vi.advanceTimersByTimeAsync(600);
    requests.request(() => ({ focusText: 'anden' }));
    await vi.advanceTimersByTimeAsync(600);
    calls[1].answer.resolve(answer('Ny'));
    await vi.advanceTimersByTimeAsync(0);
    calls[0].answer.resolve(answer('Gammel'));
    await vi.advanceTimersByTimeAsync(0);
    expect(last().results.map((result) => result.doc.title)).toEqual(['Ny']);

    requests.request(() => ({ focusText: 'tredje' }));
    await vi.advanceTimersByTimeAsync(600);
    calls[1].answer.resolve(answer('Gammel igen'));
    await vi.advanceTimersByTimeAsync(0);
    expect(last().searching).toBe(true);
  });

  it('a failed search keeps the last results and says it failed', async () => {
    const { requests, calls, last } = setup();
    requests.request(() => ({ focusText: 'a' }));
    await vi.advanceTimersByTimeAsync(600);
    calls[0].answer.resolve(answer('Før'));
    await vi.advanceTimersByTimeAsync(0);
    requests.request(() => ({ focusText: 'b' }));
    await vi.advanceTimersByTimeAsync(600);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    calls[1].answer.reject(new Error('kaput'));
    await vi.advanceTimersByTimeAsync(0);
    expect(last()).toMatchObject({ searching: false });
    expect(last().error).toBeInstanceOf(Error);
    expect(last().results.map((result) => result.doc.title)).toEqual(['Før']);
  });

  it('stop cancels the wait and drops answers under way', async () => {
    const { requests, calls, last } = setup();
    requests.request(() => ({ focusText: 'a' }));
    await vi.advanceTimersByTimeAsync(600);
    requests.request(() => ({ focusText: 'b' }));
    requests.stop();
    await vi.advanceTimersByTimeAsync(1000);
    calls[0].answer.resolve(answer('Sent'));
    await vi.advanceTimersByTimeAsync(0);
    expect(calls).toHaveLength(1);
    expect(last().results).toEqual([]);
  });
});
