// The presenter's keys: moves within the deck, the cue-card switch and
// closing; keys with ⌘, Ctrl or Alt are left to the window, every other key
// is taken and does nothing.
import { describe, expect, it } from 'vitest';
import { presenterStep, type PressedKey } from './presenterKeys';

const plain = (key: string): PressedKey => ({ key, ctrlKey: false, metaKey: false, altKey: false });

describe('presenterStep on slide 3 of 5', () => {
  it.each([
    ['ArrowRight', { kind: 'go', index: 3 }],
    ['ArrowDown', { kind: 'go', index: 3 }],
    ['PageDown', { kind: 'go', index: 3 }],
    [' ', { kind: 'go', index: 3 }],
    ['Enter', { kind: 'go', index: 3 }],
    ['ArrowLeft', { kind: 'go', index: 1 }],
    ['ArrowUp', { kind: 'go', index: 1 }],
    ['PageUp', { kind: 'go', index: 1 }],
    ['Backspace', { kind: 'go', index: 1 }],
    ['Home', { kind: 'go', index: 0 }],
    ['End', { kind: 'go', index: 4 }],
    ['t', { kind: 'toggleCards' }],
    ['T', { kind: 'toggleCards' }],
    ['Escape', { kind: 'close' }],
    ['q', { kind: 'nothing' }],
    ['Tab', { kind: 'nothing' }],
    ['F5', { kind: 'nothing' }],
  ])('%j gives %j', (key, step) => {
    expect(presenterStep(plain(key), 2, 5)).toEqual(step);
  });
});

describe('presenterStep at the ends of the deck', () => {
  it.each([
    ['Enter on the last slide stays', 'Enter', 4, 4],
    ['Space on the last slide stays', ' ', 4, 4],
    ['Backspace on the first slide stays', 'Backspace', 0, 0],
    ['Arrow Left on the first slide stays', 'ArrowLeft', 0, 0],
  ])('%s', (_name, key, from, to) => {
    expect(presenterStep(plain(key), from, 5)).toEqual({ kind: 'go', index: to });
  });

  it('stays on a deck of one slide', () => {
    expect(['Enter', 'Backspace', 'Home', 'End'].map((key) => presenterStep(plain(key), 0, 1))).toEqual(
      Array(4).fill({ kind: 'go', index: 0 }),
    );
  });
});

describe('keys with a modifier are not the presentation’s', () => {
  it.each([
    ['Ctrl+C', { key: 'c', ctrlKey: true, metaKey: false, altKey: false }],
    ['⌘R', { key: 'r', ctrlKey: false, metaKey: true, altKey: false }],
    ['Alt+Arrow Right', { key: 'ArrowRight', ctrlKey: false, metaKey: false, altKey: true }],
    ['Ctrl+Escape', { key: 'Escape', ctrlKey: true, metaKey: false, altKey: false }],
  ])('%s', (_name, pressed) => {
    expect(presenterStep(pressed, 2, 5)).toBeNull();
  });

  it('Shift alone does not free a key: Shift+Space still moves', () => {
    expect(presenterStep({ ...plain(' '), shiftKey: true } as PressedKey, 2, 5)).toEqual({ kind: 'go', index: 3 });
  });
});
