// @vitest-environment jsdom
// The Abc+ line and Enter's exponents in a real editor: typing with live
// superscript, Enter storing the answer (and staying on an error), leaving
// to a new paragraph, Backspace in an empty line, and a^2 on Enter.

import { Editor } from '@tiptap/core';
import { TextSelection } from '@tiptap/pm/state';
import { afterEach, describe, expect, it } from 'vitest';
import { editorExtensions } from '../rich/editorBehaviour';

let editors: Editor[] = [];
afterEach(() => {
  editors.forEach((e) => e.destroy());
  editors = [];
  document.body.replaceChildren();
});

function editorWith(content: object[]): Editor {
  const element = document.createElement('div');
  document.body.append(element);
  const editor = new Editor({ element, extensions: editorExtensions(), content: { type: 'doc', content } });
  editors.push(editor);
  return editor;
}

const calcLine = (expr = '') => ({ type: 'mathCalc', attrs: { expr, result: '', ok: true } });
const input = (editor: Editor) => editor.view.dom.querySelector<HTMLInputElement>('.math-calc-input')!;
const key = (target: HTMLElement, name: string) =>
  target.dispatchEvent(new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true }));
const blocks = (editor: Editor) => (editor.getJSON().content ?? []).map((b) => [b.type, b.attrs?.expr ?? b.content?.[0]?.text ?? '']);

function type(field: HTMLInputElement, text: string) {
  for (const c of text) {
    const at = field.selectionStart ?? field.value.length;
    field.value = field.value.slice(0, at) + c + field.value.slice(at);
    field.setSelectionRange(at + 1, at + 1);
    field.dispatchEvent(new Event('input', { bubbles: true }));
  }
}

describe('the Abc+ line', () => {
  it('shows superscript while typing and stores the expression with no answer yet', () => {
    const editor = editorWith([calcLine()]);
    type(input(editor), 'x^12+1');
    expect(input(editor).value).toBe('x¹²+1');
    expect(editor.getJSON().content![0].attrs).toEqual({ expr: 'x¹²+1', result: '', ok: true });
  });

  it('answers on Enter and leaves to a new paragraph below', () => {
    const editor = editorWith([calcLine()]);
    type(input(editor), ' 2x+3=7 ');
    key(input(editor), 'Enter');
    expect(editor.getJSON().content![0].attrs).toEqual({ expr: '2x+3=7', result: 'x = 2', ok: true });
    expect(blocks(editor)).toEqual([['mathCalc', '2x+3=7'], ['paragraph', '']]);
    expect(editor.state.selection.from).toBe(2);
    expect(editor.view.dom.querySelector('.math-calc-result')!.textContent).toBe('x = 2');
    expect(editor.view.dom.querySelector<HTMLButtonElement>('.math-calc-toggle')!.hidden).toBe(false);
  });

  it('keeps an error in the line, marked as one, and offers no working', () => {
    const editor = editorWith([calcLine(), { type: 'paragraph' }]);
    type(input(editor), 'x/0');
    key(input(editor), 'Enter');
    expect(editor.getJSON().content![0].attrs).toEqual({ expr: 'x/0', result: 'Du kan ikke dele med 0.', ok: false });
    expect(editor.view.dom.querySelector('.math-calc-result')!.classList.contains('math-calc-error')).toBe(true);
    expect(editor.view.dom.querySelector<HTMLButtonElement>('.math-calc-toggle')!.hidden).toBe(true);
    expect(blocks(editor)).toEqual([['mathCalc', 'x/0'], ['paragraph', '']]);
  });

  it('moves into the paragraph already below without adding one', () => {
    const editor = editorWith([calcLine(), { type: 'paragraph', content: [{ type: 'text', text: 'Slut' }] }]);
    key(input(editor), 'Escape');
    expect(blocks(editor)).toEqual([['mathCalc', ''], ['paragraph', 'Slut']]);
    expect(editor.state.selection.from).toBe(2);
  });

  it('deletes an empty line on Backspace', () => {
    const editor = editorWith([{ type: 'paragraph', content: [{ type: 'text', text: 'Før' }] }, calcLine()]);
    key(input(editor), 'Backspace');
    expect(blocks(editor)).toEqual([['paragraph', 'Før']]);
  });
});

describe('exponents on Enter', () => {
  it.each([
    ['a paragraph ending in a^2', 'Arealet er a^2', ['Arealet er a²', '']],
    ['several, and a minus', 'x^2 og (a+b)^-1', ['x² og (a+b)⁻¹', '']],
    ['a caret with no base', 'Tryk ^2', ['Tryk ^2', '']],
  ])('%s', (_, text, expected) => {
    const editor = editorWith([{ type: 'paragraph', content: [{ type: 'text', text }] }]);
    editor.view.dispatch(editor.state.tr.setSelection(TextSelection.atEnd(editor.state.doc)));
    editor.view.someProp('handleKeyDown', (f) => f(editor.view, new KeyboardEvent('keydown', { key: 'Enter' })));
    expect(blocks(editor).map(([, t]) => t)).toEqual(expected);
  });

  it('leaves code blocks alone', () => {
    const editor = editorWith([{ type: 'codeBlock', content: [{ type: 'text', text: 'x^2' }] }]);
    editor.view.dispatch(editor.state.tr.setSelection(TextSelection.atEnd(editor.state.doc)));
    editor.view.someProp('handleKeyDown', (f) => f(editor.view, new KeyboardEvent('keydown', { key: 'Enter' })));
    expect(editor.state.doc.textContent).toBe('x^2\n');
  });
});
