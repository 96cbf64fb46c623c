// The history's moves on small decks: commits, gestures that change something
// or nothing, the 100-step limit, undo and redo.
import { describe, expect, it } from 'vitest';
import type { Deck } from './deckFormat';
import { committed, EMPTY_HISTORY, gestureBegun, gestureEnded, HISTORY_LIMIT, stepped } from './deckHistory';

const deck = (theme: Deck['theme'], tag = ''): Deck => ({ v: 1, theme, slides: [{ id: `s${tag}`, layout: 'blank', elements: [] }] });

describe('the deck history', () => {
  it('keeps the last 100 of 101 commits', () => {
    const decks = Array.from({ length: 102 }, (_, at) => deck('light', String(at)));
    let history = EMPTY_HISTORY;
    for (let at = 1; at < decks.length; at++) history = committed(history, decks[at - 1]);
    expect(HISTORY_LIMIT).toBe(100);
    expect(history.past).toHaveLength(100);
    let current = decks[101];
    let undos = 0;
    for (let result = stepped(history, current, 'undo'); result; result = stepped(history, current, 'undo')) {
      ({ history, deck: current } = result);
      undos += 1;
    }
    expect(undos).toBe(100);
    expect(current.slides[0].id).toBe('s1');
  });

  it('makes a gesture one step back to where it began, however many live updates it had', () => {
    const [start, mid, end] = [deck('light', 'a'), deck('dark', 'b'), deck('paper', 'c')];
    let history = gestureBegun(EMPTY_HISTORY, start);
    history = gestureBegun(history, mid);
    history = gestureEnded(history, end);
    expect(history).toEqual({ past: [start], future: [], live: null });
    expect(stepped(history, end, 'undo')).toEqual({ deck: start, history: { past: [], future: [end], live: null } });
  });

  it('makes no step of a gesture that changed nothing', () => {
    const start = deck('light');
    expect(gestureEnded(gestureBegun(EMPTY_HISTORY, start), start)).toEqual(EMPTY_HISTORY);
  });

  it("takes an open gesture's start as the step when a commit comes in its middle", () => {
    const [start, live] = [deck('light', 'a'), deck('dark', 'b')];
    const history = committed(gestureBegun(EMPTY_HISTORY, start), live);
    expect(history).toEqual({ past: [start], future: [], live: null });
  });

  it('clears what was undone when a new change comes, and does nothing with nothing to step to', () => {
    const [a, b, c] = [deck('light', 'a'), deck('dark', 'b'), deck('paper', 'c')];
    const undone = stepped(committed(EMPTY_HISTORY, a), b, 'undo')!;
    expect(undone.history.future).toEqual([b]);
    expect(stepped(undone.history, a, 'redo')).toEqual({ deck: b, history: { past: [a], future: [], live: null } });
    expect(committed(undone.history, a).future).toEqual([]);
    expect(stepped(EMPTY_HISTORY, c, 'undo')).toBeUndefined();
    expect(stepped(EMPTY_HISTORY, c, 'redo')).toBeUndefined();
  });
});
