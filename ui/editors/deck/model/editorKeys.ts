// The presentation editor's keys: which command a key press means, given
// whether an element is selected. Keys typed into fields never get here.

export type EditorCommand =
  | { kind: 'undo' }
  | { kind: 'redo' }
  | { kind: 'duplicate' }
  | { kind: 'slide'; step: 1 | -1 }
  | { kind: 'delete' }
  | { kind: 'deselect' }
  | { kind: 'edit' }
  | { kind: 'nudge'; dx: number; dy: number };

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

const NUDGE = 10;
const SHIFT_NUDGE = 50;
const ARROWS: Readonly<Record<string, [number, number]>> = {
  ArrowLeft: [-1, 0],
  ArrowRight: [1, 0],
  ArrowUp: [0, -1],
  ArrowDown: [0, 1],
};

export function editorCommand(press: KeyPress, selected: boolean): EditorCommand | null {
  const key = press.key;
  if (press.ctrlKey || press.metaKey) {
    const letter = key.toLowerCase();
    if (letter === 'z') return { kind: press.shiftKey ? 'redo' : 'undo' };
    if (letter === 'd' && selected) return { kind: 'duplicate' };
    return null;
  }
  if (!selected) {
    if (key === 'ArrowDown' || key === 'PageDown') return { kind: 'slide', step: 1 };
    if (key === 'ArrowUp' || key === 'PageUp') return { kind: 'slide', step: -1 };
    return null;
  }
  if (key === 'Delete' || key === 'Backspace') return { kind: 'delete' };
  if (key === 'Escape') return { kind: 'deselect' };
  if (key === 'Enter') return { kind: 'edit' };
  const arrow = ARROWS[key];
  if (arrow) {
    const by = press.shiftKey ? SHIFT_NUDGE : NUDGE;
    return { kind: 'nudge', dx: arrow[0] * by, dy: arrow[1] * by };
  }
  return null;
}
