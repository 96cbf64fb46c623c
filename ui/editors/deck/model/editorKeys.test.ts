// The editor's key table, with and without a selected element.
import { describe, expect, it } from 'vitest';
import { editorCommand, type KeyPress } from './editorKeys';

const press = (key: string, mods: Partial<KeyPress> = {}): KeyPress => ({ key, ctrlKey: false, metaKey: false, shiftKey: false, ...mods });

describe('the editor keys', () => {
  it.each([
    ['Ctrl+Z', press('z', { ctrlKey: true }), false, { kind: 'undo' }],
    ['⌘Z', press('z', { metaKey: true }), true, { kind: 'undo' }],
    ['Ctrl+Shift+Z', press('Z', { ctrlKey: true, shiftKey: true }), false, { kind: 'redo' }],
    ['Ctrl+D with a selection', press('d', { ctrlKey: true }), true, { kind: 'duplicate' }],
    ['Ctrl+D without one', press('d', { ctrlKey: true }), false, null],
    ['Arrow Down without one', press('ArrowDown'), false, { kind: 'slide', step: 1 }],
    ['Page Down without one', press('PageDown'), false, { kind: 'slide', step: 1 }],
    ['Arrow Up without one', press('ArrowUp'), false, { kind: 'slide', step: -1 }],
    ['Page Up without one', press('PageUp'), false, { kind: 'slide', step: -1 }],
    ['Page Down with one', press('PageDown'), true, null],
    ['Delete', press('Delete'), true, { kind: 'delete' }],
    ['Backspace', press('Backspace'), true, { kind: 'delete' }],
    ['Delete without one', press('Delete'), false, null],
    ['Escape', press('Escape'), true, { kind: 'deselect' }],
    ['Enter', press('Enter'), true, { kind: 'edit' }],
    ['Arrow Left', press('ArrowLeft'), true, { kind: 'nudge', dx: -10, dy: 0 }],
    ['Arrow Down', press('ArrowDown'), true, { kind: 'nudge', dx: 0, dy: 10 }],
    ['Shift+Arrow Right', press('ArrowRight', { shiftKey: true }), true, { kind: 'nudge', dx: 50, dy: 0 }],
    ['Shift+Arrow Up', press('ArrowUp', { shiftKey: true }), true, { kind: 'nudge', dx: 0, dy: -50 }],
    ['a letter', press('a'), true, null],
    ['Ctrl+Arrow', press('ArrowRight', { ctrlKey: true }), true, null],
  ])('%s', (_, key, selected, command) => {
    expect(editorCommand(key, selected)).toEqual(command);
  });
});
