// @vitest-environment jsdom
// The sheet editor under keys and mouse. Groups: the key table; in-cell and
// formula-bar commits; click-to-reference; the history (its limit, widths
// kept); the clipboard in its three formats with moved references, fill and
// malformed payloads; formats, Autosum and statistics; the drawn window of a
// big sheet; zoom read from storage.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ContentChange } from '../../editorProps';
import SheetEditor from './SheetEditor';

afterEach(cleanup);
beforeEach(() => window.localStorage.clear());

interface Stored {
  rows: string[][];
  widths: Record<string, number>;
  fmt?: Record<string, Record<string, unknown>>;
}

function open(rows: unknown[][] = [], extra: Record<string, unknown> = {}) {
  const onChange = vi.fn<(change: ContentChange) => void>();
  const initialJson = rows.length || Object.keys(extra).length ? JSON.stringify({ rows, ...extra }) : '';
  render(<SheetEditor itemId="n" title="Ark" assignmentId={null} initialJson={initialJson} onChange={onChange} />);
  const area = screen.getByRole('textbox', { name: 'Regneark' }) as HTMLTextAreaElement;
  const stored = (): Stored => JSON.parse(onChange.mock.lastCall![0].json);
  return { onChange, area, stored };
}

const cell = (name: string) => {
  const element = document.querySelector(`[data-cell="${name}"]`);
  if (!element) throw new Error(`${name} is not drawn`);
  return element as HTMLElement;
};
const shown = (name: string) => cell(name).textContent;
const selected = () => screen.getByLabelText('Markering').textContent;
const cellEditor = () => document.querySelector('.sheet-cell-editor') as HTMLTextAreaElement | null;
const bar = () => screen.getByPlaceholderText('Tekst, tal eller formel, fx =2,5*4 eller =SUM(A1:A5)') as HTMLInputElement;

function key(target: Element, name: string, mods: { ctrl?: boolean; shift?: boolean; alt?: boolean } = {}) {
  fireEvent.keyDown(target, { key: name, ctrlKey: !!mods.ctrl, shiftKey: !!mods.shift, altKey: !!mods.alt });
}

/** Types `text` into the focus cell and presses Enter. */
function enter(area: HTMLTextAreaElement, text: string) {
  key(area, text[0]);
  fireEvent.change(cellEditor()!, { target: { value: text } });
  key(cellEditor()!, 'Enter');
}

function press(name: string, mods: { shift?: boolean } = {}) {
  fireEvent.mouseDown(cell(name), { button: 0, shiftKey: !!mods.shift });
  fireEvent.mouseUp(cell(name));
}

/** A clipboard as the copy and paste events carry it. */
function clipboard(start: Record<string, string> = {}) {
  const data: Record<string, string> = { ...start };
  return { data, setData: (type: string, value: string) => (data[type] = value), getData: (type: string) => data[type] ?? '' };
}

const TEN_ROWS = Array.from({ length: 10 }, (_, r) => [String(r + 1), 'x', 'y']);

describe('the key table', () => {
  it.each([
    ['ArrowDown moves down', [], [], 'ArrowDown', {}, 'A2'],
    ['ArrowRight moves right', [], [], 'ArrowRight', {}, 'B1'],
    ['ArrowUp stays inside the grid', [], [], 'ArrowUp', {}, 'A1'],
    ['ArrowLeft stays inside the grid', [], [], 'ArrowLeft', {}, 'A1'],
    ['Shift+ArrowDown extends', [], [], 'ArrowDown', { shift: true }, 'A1:A2'],
    ['Ctrl+ArrowDown on an empty sheet stays on row 1', [], [], 'ArrowDown', { ctrl: true }, 'A1'],
    ['Ctrl+ArrowDown goes to the last stored row', TEN_ROWS, [], 'ArrowDown', { ctrl: true }, 'A10'],
    ['Ctrl+ArrowRight goes to the widest stored column', TEN_ROWS, [], 'ArrowRight', { ctrl: true }, 'C1'],
    ['Ctrl+ArrowUp goes to row 1', TEN_ROWS, ['ArrowDown', 'ArrowDown'], 'ArrowUp', { ctrl: true }, 'A1'],
    ['Tab moves right', [], [], 'Tab', {}, 'B1'],
    ['Shift+Tab moves left, collapsing', [], ['Tab', 'Tab'], 'Tab', { shift: true }, 'B1'],
    ['Shift+Enter moves up', [], ['ArrowDown', 'ArrowDown'], 'Enter', { shift: true }, 'A2'],
    ['Escape collapses to the focus', [], ['ArrowRight'], 'Escape', {}, 'B2'],
    ['Ctrl+A selects the stored block', TEN_ROWS, [], 'a', { ctrl: true }, 'A1:C10'],
    ['Ctrl+A on an empty sheet selects A1', [], [], 'a', { ctrl: true }, 'A1'],
  ])('%s', (_case, rows, before, name, mods, expected) => {
    const { area } = open(rows);
    for (const step of before) key(area, step);
    if (name === 'Escape') key(area, 'ArrowDown', { shift: true });
    key(area, name, mods);
    expect(selected()).toBe(expected);
    expect(cellEditor()).toBeNull();
  });

  it.each([
    ['Enter', {}],
    ['F2', {}],
  ])('%s edits the focus cell from its raw input', (name, mods) => {
    const { area } = open([['=1+1']]);
    key(area, name, mods);
    expect(cellEditor()!.value).toBe('=1+1');
    expect(cellEditor()!.className).toContain('is-formula');
  });

  it('a printable character replaces the input and opens the edit', () => {
    const { area } = open([['gammel']]);
    key(area, 'n');
    expect(cellEditor()!.value).toBe('n');
  });

  it.each(['Backspace', 'Delete'])('%s clears the inputs of the selection and keeps their formats', (name) => {
    const { area, stored } = open([['1', '2', '3']], { fmt: { '0:1': { bold: true } } });
    key(area, 'ArrowRight', { shift: true });
    key(area, name);
    expect(stored().rows).toEqual([['', '', '3']]);
    expect(stored().fmt).toEqual({ '0:1': { bold: true } });
  });

  it('Ctrl+B and Ctrl+I toggle from the focus cell, Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo', () => {
    const { area, stored } = open([['a', 'b']], { fmt: { '0:1': { bold: true } } });
    key(area, 'ArrowRight');
    key(area, 'ArrowLeft', { shift: true });
    key(area, 'b', { ctrl: true });
    expect(stored().fmt).toEqual({ '0:0': { bold: true }, '0:1': { bold: true } });
    key(area, 'ArrowRight');
    key(area, 'b', { ctrl: true });
    key(area, 'i', { ctrl: true });
    expect(stored().fmt).toEqual({ '0:0': { bold: true }, '0:1': { bold: false, italic: true } });
    key(area, 'z', { ctrl: true });
    key(area, 'z', { ctrl: true });
    expect(stored().fmt).toEqual({ '0:0': { bold: true }, '0:1': { bold: true } });
    key(area, 'z', { ctrl: true, shift: true });
    expect(stored().fmt).toEqual({ '0:0': { bold: true } });
    key(area, 'y', { ctrl: true });
    expect(stored().fmt!['0:1']).toEqual({ bold: false, italic: true });
  });

  it('holds the shown values of the selection, and a space when nothing of it is stored', () => {
    const { area } = open([['1', '=A1*2'], ['tekst']]);
    key(area, 'ArrowRight', { shift: true });
    key(area, 'ArrowDown', { shift: true });
    expect(area.value).toBe('1\t2\ntekst');
    key(area, 'ArrowDown');
    key(area, 'ArrowDown');
    expect(area.value).toBe(' ');
  });
});

describe('committing a cell', () => {
  it('stores 7 and selects the cell below; 12*4= becomes =12*4 showing 48', () => {
    const { area, stored } = open();
    enter(area, '7');
    expect(selected()).toBe('A2');
    enter(area, '12*4=');
    expect(stored().rows).toEqual([['7'], ['=12*4']]);
    expect(shown('A2')).toBe('48');
    expect(document.activeElement).toBe(area);
  });

  it('Tab commits and moves right, Shift+Tab left', () => {
    const { area, stored } = open();
    key(area, 'a');
    key(cellEditor()!, 'Tab');
    key(area, 'b');
    key(cellEditor()!, 'Tab', { shift: true });
    expect(stored().rows).toEqual([['a', 'b']]);
    expect(selected()).toBe('A1');
  });

  it('Escape leaves the cell as it was, and an unchanged draft makes no history entry', () => {
    const { area, onChange } = open([['5']]);
    key(area, '9');
    key(cellEditor()!, 'Escape');
    expect(shown('A1')).toBe('5');
    key(area, 'Enter');
    key(cellEditor()!, 'Enter');
    expect(onChange).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Fortryd' })).toHaveProperty('disabled', true);
  });

  it('Alt+Enter puts a line break into the draft; leaving the field commits in place', () => {
    const { area, stored } = open();
    key(area, 'a');
    key(cellEditor()!, 'Enter', { alt: true });
    expect(cellEditor()!.value).toBe('a\n');
    fireEvent.change(cellEditor()!, { target: { value: 'a\nb' } });
    fireEvent.blur(cellEditor()!);
    expect(stored().rows).toEqual([['a\nb']]);
    expect(selected()).toBe('A1');
  });

  it('double-clicking a cell edits it', () => {
    open([['', 'hej']]);
    fireEvent.doubleClick(cell('B1'));
    expect(cellEditor()!.value).toBe('hej');
  });

  it('the formula bar commits without moving on Enter and drops its draft on Escape', () => {
    const { area, stored } = open();
    press('B2');
    expect(bar().getAttribute('aria-label')).toBe('Indhold i B2');
    fireEvent.focus(bar());
    fireEvent.change(bar(), { target: { value: '=2,5*4' } });
    key(bar(), 'Enter');
    expect(shown('B2')).toBe('10');
    expect(selected()).toBe('B2');
    expect(document.activeElement).toBe(area);
    fireEvent.change(bar(), { target: { value: 'glemt' } });
    key(bar(), 'Escape');
    expect(bar().value).toBe('=2,5*4');
    expect(stored().rows).toEqual([[], ['', '=2,5*4']]);
  });
});

describe('click-to-reference', () => {
  it('a drag over B2..B4 writes B2:B4, and pressing B7 then replaces it', () => {
    const { area, stored } = open();
    press('B5');
    key(area, '=');
    fireEvent.change(cellEditor()!, { target: { value: '=SUM(' } });
    fireEvent.mouseDown(cell('B2'), { button: 0 });
    fireEvent.mouseOver(cell('B3'));
    fireEvent.mouseOver(cell('B4'));
    fireEvent.mouseUp(cell('B4'));
    expect(cellEditor()!.value).toBe('=SUM(B2:B4');
    expect(selected()).toBe('B5');
    press('B7');
    expect(cellEditor()!.value).toBe('=SUM(B7');
    fireEvent.change(cellEditor()!, { target: { value: '=SUM(B7)' } });
    key(cellEditor()!, 'Enter');
    expect(stored().rows[4]).toEqual(['', '=SUM(B7)']);
  });

  it('a press after an operand selects the cell and commits the edit', () => {
    const { area, stored } = open();
    key(area, '=');
    fireEvent.change(cellEditor()!, { target: { value: '=1' } });
    press('C3');
    expect(cellEditor()).toBeNull();
    expect(selected()).toBe('C3');
    expect(stored().rows).toEqual([['=1']]);
  });

  it('works from the formula bar too', () => {
    open();
    fireEvent.focus(bar());
    fireEvent.change(bar(), { target: { value: '=A2+' } });
    press('C1');
    expect(bar().value).toBe('=A2+C1');
  });
});

describe('the history', () => {
  // Long under load: 201 commits, each drawn.
  it('after 201 commits, undo reaches back 200 steps and no further', { timeout: 60_000 }, () => {
    const { area, stored } = open();
    for (let i = 1; i <= 201; i++) {
      fireEvent.change(bar(), { target: { value: String(i) } });
      key(bar(), 'Enter');
    }
    expect(stored().rows).toEqual([['201']]);
    for (let i = 0; i < 200; i++) key(area, 'z', { ctrl: true });
    expect(stored().rows).toEqual([['1']]);
    expect(screen.getByRole('button', { name: 'Fortryd' })).toHaveProperty('disabled', true);
    key(area, 'z', { ctrl: true });
    expect(shown('A1')).toBe('1');
    key(area, 'y', { ctrl: true });
    expect(shown('A1')).toBe('2');
  });

  it('keeps the current column widths through undo and redo', () => {
    const { area, stored } = open();
    enter(area, 'a');
    const handle = document.querySelector('[data-col-header="0"] .sheet-col-resize')!;
    fireEvent.mouseDown(handle, { button: 0, clientX: 100 });
    fireEvent.mouseMove(window, { clientX: 180 });
    fireEvent.mouseUp(window, { clientX: 180 });
    expect(stored().widths).toEqual({ 0: 230 });
    key(area, 'z', { ctrl: true });
    expect(stored()).toMatchObject({ rows: [], widths: { 0: 230 } });
    key(area, 'z', { ctrl: true, shift: true });
    expect(stored()).toMatchObject({ rows: [['a']], widths: { 0: 230 } });
  });

  it('keeps a dragged width between 60 and 640 px', () => {
    const { stored } = open();
    const handle = document.querySelector('[data-col-header="1"] .sheet-col-resize')!;
    fireEvent.mouseDown(handle, { button: 0, clientX: 500 });
    fireEvent.mouseMove(window, { clientX: 0 });
    fireEvent.mouseUp(window);
    expect(stored().widths).toEqual({ 1: 60 });
  });
});

describe('the clipboard', () => {
  function copyBlock(area: HTMLTextAreaElement) {
    const clip = clipboard();
    fireEvent.copy(area, { clipboardData: clip });
    return clip;
  }

  it('copies shown values as text and HTML, and the raw inputs as our own cells', () => {
    const { area } = open([['3', '=A1*2'], ['a<b', '']]);
    key(area, 'ArrowRight', { shift: true });
    key(area, 'ArrowDown', { shift: true });
    const { data } = copyBlock(area);
    expect(data['text/plain']).toBe('3\t6\na<b');
    expect(data['text/html']).toBe('<table><tr><td>3</td><td>6</td></tr><tr><td>a&lt;b</td></tr></table>');
    expect(JSON.parse(data['application/x-tavrun-cells'])).toEqual({ r: 0, c: 0, cells: [['3', '=A1*2'], ['a<b', '']], text: '3\t6\na<b' });
  });

  it('pastes copied A1:B2 at C3 with its formula moved, and the pasted area selected', () => {
    const { area, stored } = open([['3', '=A1*2'], ['4', '5']]);
    key(area, 'ArrowRight', { shift: true });
    key(area, 'ArrowDown', { shift: true });
    const clip = copyBlock(area);
    press('C3');
    fireEvent.paste(area, { clipboardData: clip });
    expect(stored().rows.slice(2)).toEqual([['', '', '3', '=C3*2'], ['', '', '4', '5']]);
    expect(shown('D3')).toBe('6');
    expect(selected()).toBe('C3:D4');
  });

  it('uses the plain text when another program has replaced it since our copy', () => {
    const { area, stored } = open([['3', '=A1*2']]);
    key(area, 'ArrowRight', { shift: true });
    const clip = copyBlock(area);
    clip.data['text/plain'] = 'fra\tandet';
    press('A3');
    fireEvent.paste(area, { clipboardData: clip });
    expect(stored().rows[2]).toEqual(['fra', 'andet']);
  });

  it('cut copies and clears the selection', () => {
    const { area, stored } = open([['1', '2']]);
    const clip = clipboard();
    fireEvent.cut(area, { clipboardData: clip });
    expect(clip.data['text/plain']).toBe('1');
    expect(stored().rows).toEqual([['', '2']]);
  });

  it.each([
    ['external tab-separated text', { 'text/plain': '1\t2\r\n3\t4\r\n' }, [['1', '2'], ['3', '4']], 'A1:B2'],
    ['an HTML table', { 'text/plain': 'a b', 'text/html': '<table><tr><td>a</td><td><b>b</b></td></tr></table>' }, [['a', 'b']], 'A1:B1'],
    ['one plain cell, stored as it comes', { 'text/plain': '12*4=' }, [['12*4=']], 'A1'],
  ])('pastes %s', (_case, data, rows, selection) => {
    const { area, stored } = open();
    fireEvent.paste(area, { clipboardData: clipboard(data) });
    expect(stored().rows).toEqual(rows);
    expect(selected()).toBe(selection);
  });

  it('does nothing when the clipboard holds nothing usable', () => {
    const { area, onChange } = open();
    fireEvent.paste(area, { clipboardData: clipboard({ 'text/html': '<p>ingen tabel</p>' }) });
    expect(onChange).not.toHaveBeenCalled();
  });

  it('fills a single =A1 over C1:C3 as =A1, =A2, =A3', () => {
    const { area, stored } = open();
    press('C1');
    press('C3', { shift: true });
    fireEvent.paste(area, { clipboardData: clipboard({ 'text/plain': '=A1' }) });
    expect(stored().rows).toEqual([['', '', '=A1'], ['', '', '=A2'], ['', '', '=A3']]);
  });

  it('fills a selection of every shown cell only over the stored rows and 200 more', () => {
    const { area, stored } = open([['1'], ['2']]);
    for (let i = 0; i < 8; i++) fireEvent.click(screen.getByTitle('Flere rækker og kolonner'));
    fireEvent.mouseDown(document.querySelector('.sheet-corner')!, { button: 0 });
    expect(selected()).toBe('A1:DB290');
    fireEvent.paste(area, { clipboardData: clipboard({ 'text/plain': 'x' }) });
    expect(stored().rows.length).toBe(202);
    expect(stored().rows[201].length).toBe(106);
  });

  const text = 'p';
  it.each([
    ['not JSON', '{r:0'],
    ['a negative row', JSON.stringify({ r: -1, c: 0, cells: [['=A1']], text })],
    ['a fractional column', JSON.stringify({ r: 0, c: 0.5, cells: [['=A1']], text })],
    ['a row beyond the limits', JSON.stringify({ r: 1e9, c: 0, cells: [['=A1']], text })],
    ['cells that are no list', JSON.stringify({ r: 0, c: 0, cells: '=A1', text })],
    ['a row that is no list', JSON.stringify({ r: 0, c: 0, cells: ['=A1'], text })],
    ['a number among the cells', JSON.stringify({ r: 0, c: 0, cells: [[1]], text })],
    ['an object among the cells', JSON.stringify({ r: 0, c: 0, cells: [[{ toString: 1 }]], text })],
    ['no cells at all', JSON.stringify({ r: 0, c: 0, cells: [], text })],
    ['null', 'null'],
  ])('treats our own cells with %s as plain text', (_case, payload) => {
    const { area, stored } = open();
    press('B2');
    fireEvent.paste(area, { clipboardData: clipboard({ 'text/plain': text, 'application/x-tavrun-cells': payload }) });
    expect(stored().rows).toEqual([[], ['', 'p']]);
  });
});

describe('formats, Autosum and statistics', () => {
  it('the corner and "Fed" on an empty sheet store a format for A1 only', () => {
    const { stored } = open();
    fireEvent.mouseDown(document.querySelector('.sheet-corner')!, { button: 0 });
    fireEvent.click(screen.getByRole('button', { name: 'Fed' }));
    expect(stored().fmt).toEqual({ '0:0': { bold: true } });
  });

  it('the corner and "Fed" with 10 stored rows format rows 1 to 11 of the stored columns', () => {
    const { stored } = open(TEN_ROWS);
    fireEvent.mouseDown(document.querySelector('.sheet-corner')!, { button: 0 });
    fireEvent.click(screen.getByRole('button', { name: 'Fed' }));
    const keys = Object.keys(stored().fmt!);
    expect(keys.length).toBe(11 * 4);
    expect(keys).toContain('10:3');
    expect(keys).not.toContain('11:0');
  });

  it('Autosum puts a SUM under each selected column and selects the first', () => {
    const { stored } = open([[], ['', '1', '2'], ['', '3', '4']]);
    press('B2');
    press('C3', { shift: true });
    fireEvent.click(screen.getByRole('button', { name: 'Autosum: læg tallene i markeringen sammen' }));
    expect(stored().rows[3]).toEqual(['', '=SUM(B2:B3)', '=SUM(C2:C3)']);
    expect(shown('C4')).toBe('6');
    expect(selected()).toBe('B4');
  });

  it('shows count, sum and mean of the numbers in a selection of more than one cell', () => {
    open([['1'], ['2'], ['tekst'], ['=1/3']]);
    expect(screen.queryByText(/^Antal/)).toBeNull();
    press('A1');
    press('A4', { shift: true });
    expect(screen.getByText(/^Antal/).textContent).toBe('Antal 3 · Sum 3,3333333333 · Middel 1,111111111');
  });

  it('a row header selects the row over the widest stored row, a column header the column over the stored rows', () => {
    open(TEN_ROWS);
    fireEvent.mouseDown(document.querySelector('[data-row-header="2"]')!, { button: 0 });
    expect(selected()).toBe('A3:C3');
    fireEvent.mouseDown(document.querySelector('[data-col-header="1"]')!, { button: 0 });
    expect(selected()).toBe('B1:B10');
    fireEvent.mouseDown(document.querySelector('[data-col-header="2"]')!, { button: 0, shiftKey: true });
    expect(selected()).toBe('B1:C10');
  });

  it('inserting and deleting rows from the toolbar move formulas', () => {
    const { stored } = open([['1'], ['=A1*2']]);
    press('A1');
    fireEvent.click(screen.getByTitle('Indsæt række over'));
    expect(stored().rows).toEqual([[], ['1'], ['=A2*2']]);
    press('A1');
    fireEvent.click(screen.getByTitle('Slet markerede rækker'));
    expect(stored().rows).toEqual([['1'], ['=A1*2']]);
  });
});

describe('the toolbar formats', () => {
  it('sets the number format and steps its decimals on the selection', () => {
    const { stored } = open([['1234,5', '0,25']]);
    press('A1');
    fireEvent.change(screen.getByRole('combobox', { name: 'Talformat' }), { target: { value: 'currency' } });
    expect(shown('A1')).toBe('1.234,50 kr.');
    fireEvent.click(screen.getByRole('button', { name: 'Færre decimaler' }));
    expect(shown('A1')).toBe('1.234,5 kr.');
    press('B1');
    fireEvent.click(screen.getByRole('button', { name: 'Flere decimaler' }));
    expect(shown('B1')).toBe('0,3');
    expect(stored().fmt).toEqual({ '0:0': { num: 'currency', dec: 1 }, '0:1': { dec: 1 } });
  });

  it('sets an alignment and clears it when pressed again, and fills with a colour or none', () => {
    const { stored } = open([['a']]);
    fireEvent.click(screen.getByRole('button', { name: 'Centrér' }));
    expect(cell('A1').style.textAlign).toBe('center');
    fireEvent.click(screen.getByRole('button', { name: 'Centrér' }));
    expect(cell('A1').style.textAlign).toBe('left');
    fireEvent.click(screen.getByRole('button', { name: 'Fyldfarve' }));
    fireEvent.click(screen.getByRole('button', { name: '#DFF1FF' }));
    expect(stored().fmt).toEqual({ '0:0': { fill: '#DFF1FF' } });
    expect(cell('A1').style.color).toBe('rgb(36, 35, 35)');
    fireEvent.click(screen.getByRole('button', { name: 'Fyldfarve' }));
    fireEvent.click(screen.getByTitle('Ingen'));
    expect(stored().fmt).toBeUndefined();
  });

  it('carries the shortcut in the titles of undo, redo, bold and italic', () => {
    open();
    expect(['Fortryd', 'Gentag', 'Fed', 'Kursiv'].map((name) => screen.getByRole('button', { name }).title)).toEqual([
      'Fortryd (Ctrl+Z)',
      'Gentag (Ctrl+Shift+Z)',
      'Fed (Ctrl+B)',
      'Kursiv (Ctrl+I)',
    ]);
    expect(screen.getByText(/^Regn med = foran/).textContent).toMatch(/· Ctrl\+C \/ Ctrl\+V virker med Excel, Numbers og Sheets$/);
  });
});

describe('the context menu', () => {
  const menuItem = (name: string) => screen.getByRole('menuitem', { name });

  it('inserts a column left of the pressed cell, moving formulas, widths and chart ranges', () => {
    const { stored } = open([['1', '2', '=A1+B1']], { widths: { 1: 200 }, charts: [{ id: 'k', range: 'A1:B3', title: '', type: 'column' }] });
    fireEvent.contextMenu(cell('B1'));
    expect(selected()).toBe('B1');
    fireEvent.click(menuItem('Indsæt kolonne til venstre'));
    expect(stored()).toMatchObject({ rows: [['1', '', '2', '=A1+C1']], widths: { 2: 200 } });
    expect(JSON.parse(JSON.stringify(stored())).charts[0].range).toBe('A1:C3');
  });

  it('offers the plural for a selection of several rows, and deletes them', () => {
    const { stored } = open([['1'], ['2'], ['3'], ['=A3']]);
    press('A1');
    press('A2', { shift: true });
    fireEvent.contextMenu(cell('A2'));
    expect(screen.getAllByRole('menuitem').map((item) => item.textContent)).toEqual([
      'Indsæt række over',
      'Indsæt række under',
      'Indsæt kolonne til venstre',
      'Indsæt kolonne til højre',
      'Slet rækkerne',
      'Slet kolonnen',
    ]);
    fireEvent.click(menuItem('Slet rækkerne'));
    expect(stored().rows).toEqual([['3'], ['=A1']]);
    expect(selected()).toBe('A1');
  });

  it('a row header outside the selection selects the row; rows go in below it', () => {
    const { stored } = open([['1', 'x'], ['=A1'], ['3']]);
    fireEvent.contextMenu(document.querySelector('[data-row-header="1"]')!);
    expect(selected()).toBe('A2:B2');
    fireEvent.click(menuItem('Indsæt række under'));
    expect(stored().rows).toEqual([['1', 'x'], ['=A1'], [], ['3']]);
  });
});

describe('a big sheet', () => {
  const big = () => Array.from({ length: 5000 }, (_, r) => Array.from({ length: 200 }, (_, c) => (c === 0 ? `række ${r + 1}` : String(r * c))));

  it('draws only the cells in view, and the ones further down after a scroll', () => {
    open(big());
    const drawn = document.querySelectorAll('[data-cell]').length;
    expect(drawn).toBeGreaterThan(50);
    expect(drawn).toBeLessThan(2000);
    expect(document.querySelector('[data-cell="A4000"]')).toBeNull();
    const scroller = document.querySelector('.sheet-scroll') as HTMLElement;
    act(() => {
      scroller.scrollTop = 3999 * 30;
      fireEvent.scroll(scroller);
    });
    expect(shown('A4000')).toBe('række 4000');
    expect(document.querySelectorAll('[data-cell]').length).toBeLessThan(2000);
  });

  it('places rows below a wrapped or multi-line row by its height', () => {
    open([['en\nto\ntre'], ['x'.repeat(30)], ['kort']]);
    expect(cell('A1').style.height).toBe('66px');
    expect(cell('A2').style.top).toBe(`${28 + 66}px`);
    expect(cell('A2').style.height).toBe('48px');
    expect(cell('A3').style.top).toBe(`${28 + 66 + 48}px`);
  });

  it('grows by 30 rows when scrolled near the bottom, and not before', () => {
    open();
    const scroller = document.querySelector('.sheet-scroll') as HTMLElement;
    Object.defineProperty(scroller, 'clientHeight', { value: 500 });
    Object.defineProperty(scroller, 'scrollHeight', { value: 1528 });
    const scrollTo = (top: number) =>
      act(() => {
        scroller.scrollTop = top;
        fireEvent.scroll(scroller);
      });
    const space = document.querySelector('.sheet-space') as HTMLElement;
    scrollTo(500);
    expect(space.style.height).toBe(`${28 + 50 * 30}px`);
    scrollTo(1000);
    expect(space.style.height).toBe(`${28 + 80 * 30}px`);
  });
});

describe('zoom', () => {
  it.each([
    ['37', '50 %'],
    ['133', '135 %'],
    ['abc', '100 %'],
    ['0', '100 %'],
    ['900', '200 %'],
  ])('a stored zoom of %s opens at %s', (stored, expected) => {
    window.localStorage.setItem('tavrun.sheetZoom', stored);
    open();
    expect(screen.getByTitle('Tilbage til 100 %').textContent).toBe(expected);
  });

  it('steps by 10, stops at 200 and stores every change', () => {
    window.localStorage.setItem('tavrun.sheetZoom', '185');
    open();
    fireEvent.click(screen.getByRole('button', { name: 'Zoom ind' }));
    expect(window.localStorage.getItem('tavrun.sheetZoom')).toBe('195');
    fireEvent.click(screen.getByRole('button', { name: 'Zoom ind' }));
    expect(window.localStorage.getItem('tavrun.sheetZoom')).toBe('200');
    expect(screen.getByRole('button', { name: 'Zoom ind' })).toHaveProperty('disabled', true);
  });
});
