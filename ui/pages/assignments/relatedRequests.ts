// The related-notes search of the assignment page: every change of what the
// student writes starts a numbered request, which runs after a pause; a newer
// request cancels the wait, and only the newest may show its answer, so a
// slow older search never overwrites a newer result. The request is built
// when its search runs, so a keystroke costs no more than restarting a timer.

import type { RelatedAnswer, RelatedRequest, SearchResult } from '../../data/search/search';

export const RELATED_DELAY_MS = 600;
export const RELATED_TERMS_SHOWN = 6;

export interface RelatedState {
  searching: boolean;
  results: SearchResult[];
  terms: string[];
  error: unknown;
}

export const EMPTY_RELATED: RelatedState = { searching: false, results: [], terms: [], error: null };

export class RelatedRequests {
  private newest = 0;
  private timer: ReturnType<typeof setTimeout> | undefined;
  private state: RelatedState = EMPTY_RELATED;
  private readonly listeners = new Set<() => void>();
  private last: (() => RelatedRequest) | null = null;

  constructor(
    private readonly find: (request: RelatedRequest) => Promise<RelatedAnswer>,
    private readonly delay = RELATED_DELAY_MS,
  ) {}

  readonly getState = (): RelatedState => this.state;

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  request(build: () => RelatedRequest): void {
    this.last = build;
    const number = ++this.newest;
    clearTimeout(this.timer);
    if (!this.state.searching) this.set({ ...this.state, searching: true });
    this.timer = setTimeout(() => {
      let request: RelatedRequest;
      try {
        request = build();
      } catch (error) {
        console.error(error);
        this.set({ ...this.state, searching: false, error });
        return;
      }
      this.find(request).then(
        (answer) => {
          if (number !== this.newest) return;
          this.set({ searching: false, results: answer.results, terms: answer.queryTerms.slice(0, RELATED_TERMS_SHOWN), error: null });
        },
        (error: unknown) => {
          if (number !== this.newest) return;
          console.error(error);
          this.set({ ...this.state, searching: false, error });
        },
      );
    }, this.delay);
  }

  /** Asks the last request again, after a failure. */
  retry(): void {
    if (this.last) this.request(this.last);
  }

  /** Stops the waiting request; answers still under way are dropped. */
  stop(): void {
    clearTimeout(this.timer);
    this.newest += 1;
  }

  private set(state: RelatedState) {
    this.state = state;
    for (const listener of [...this.listeners]) listener();
  }
}
