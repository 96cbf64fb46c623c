// The Abc+ line in the editor: a non-editable block with its own one-line
// input, the answer and the working on request. The input belongs to the
// view alone: the editor does not handle its keys or mouse, and only the
// node's attributes (expr, result, ok) are written back to the document.

import type { Editor } from '@tiptap/core';
import type { Node as PMNode } from '@tiptap/pm/model';
import { Selection, TextSelection } from '@tiptap/pm/state';
import { MathCalc } from '../rich/richNodes';
import { calc } from './calc';
import { liveSuperscript } from './superscript';
import './mathCalc.css';

export const MATH_CALC_PLACEHOLDER = 'Skriv fx 5a+2(2-3a) eller 2x+3=7 og tryk Enter';
const SHOW_STEPS = 'Vis udregning';
const HIDE_STEPS = 'Skjul udregning';

/** Editors whose next new Abc+ line takes the focus (the toolbar's insert). */
const focusNext = new WeakSet<Editor>();

/** Puts an empty Abc+ line at the selection; its input takes the focus on the next frame. */
export function insertMathCalc(editor: Editor): void {
  focusNext.add(editor);
  editor.chain().focus().insertContent({ type: 'mathCalc' }).run();
}

function element<K extends keyof HTMLElementTagNameMap>(tag: K, className: string): HTMLElementTagNameMap[K] {
  const made = document.createElement(tag);
  made.className = className;
  return made;
}

export const MathCalcWithView = MathCalc.extend({
  addNodeView() {
    return ({ node: initial, editor, getPos }) => {
      let node: PMNode = initial;
      const position = () => (typeof getPos === 'function' ? getPos() : undefined);

      const dom = element('div', 'math-calc');
      dom.contentEditable = 'false';
      dom.setAttribute('data-math-calc', '');
      const row = element('div', 'math-calc-row');
      const tag = element('span', 'math-calc-tag');
      tag.textContent = 'Abc+';
      const input = element('input', 'math-calc-input');
      Object.assign(input, { type: 'text', placeholder: MATH_CALC_PLACEHOLDER, spellcheck: false, autocomplete: 'off' });
      input.setAttribute('autocorrect', 'off');
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('aria-label', 'Regnestykke med bogstaver');
      const result = element('output', 'math-calc-result');
      result.setAttribute('aria-live', 'polite');
      const toggle = element('button', 'math-calc-toggle');
      toggle.type = 'button';
      const steps = element('div', 'math-calc-steps');
      steps.hidden = true;
      row.append(tag, input, result, toggle);
      dom.append(row, steps);

      const write = (attrs: Partial<{ expr: string; result: string; ok: boolean }>) => {
        const pos = position();
        if (!editor.isEditable || pos === undefined) return;
        editor.view.dispatch(editor.state.tr.setNodeMarkup(pos, undefined, { ...node.attrs, ...attrs }));
      };

      const show = () => {
        const { expr, result: answer, ok } = node.attrs as { expr: string; result: string; ok: boolean };
        if (input.value !== expr && document.activeElement !== input) input.value = expr;
        input.readOnly = !editor.isEditable;
        result.textContent = answer;
        result.classList.toggle('math-calc-error', !ok);
        dom.classList.toggle('math-calc-empty', !expr);
        const lines = ok && answer ? calc(expr).steps ?? [] : [];
        toggle.hidden = lines.length === 0;
        if (lines.length === 0) steps.hidden = true;
        toggle.textContent = steps.hidden ? SHOW_STEPS : HIDE_STEPS;
        steps.replaceChildren(...lines.map((line) => Object.assign(element('div', 'math-calc-step'), { textContent: line })));
      };

      const leaveDownwards = () => {
        const pos = position();
        if (pos === undefined) return;
        const after = pos + node.nodeSize;
        let tr = editor.state.tr;
        if (!tr.doc.nodeAt(after)?.isTextblock) tr = tr.insert(after, editor.state.schema.nodes.paragraph.create());
        tr.setSelection(TextSelection.create(tr.doc, after + 1)).scrollIntoView();
        editor.view.dispatch(tr);
        editor.view.focus();
      };

      const leaveUpwards = () => {
        const pos = position();
        if (pos === undefined) return;
        const { state } = editor;
        editor.view.dispatch(state.tr.setSelection(Selection.near(state.doc.resolve(pos), -1)).scrollIntoView());
        editor.view.focus();
      };

      input.addEventListener('input', () => {
        const caret = input.selectionStart ?? input.value.length;
        const live = liveSuperscript(input.value, caret);
        if (live.text !== input.value) {
          input.value = live.text;
          input.setSelectionRange(live.caret, live.caret);
        }
        write({ expr: input.value, result: '', ok: true });
      });

      input.addEventListener('keydown', (event) => {
        const plain = !event.shiftKey && !event.altKey && !event.ctrlKey && !event.metaKey;
        if (event.key === 'Enter' && plain) {
          event.preventDefault();
          if (!input.value.trim()) return leaveDownwards();
          const answer = calc(input.value);
          write({ expr: input.value.trim(), result: answer.text, ok: answer.ok });
          if (answer.ok) leaveDownwards();
        } else if (event.key === 'Escape' || (event.key === 'ArrowDown' && !event.shiftKey)) {
          event.preventDefault();
          leaveDownwards();
        } else if (event.key === 'ArrowUp' && !event.shiftKey) {
          event.preventDefault();
          leaveUpwards();
        } else if (event.key === 'Backspace' && input.value === '' && editor.isEditable) {
          event.preventDefault();
          const pos = position();
          if (pos === undefined) return;
          editor.view.dispatch(editor.state.tr.delete(pos, pos + node.nodeSize));
          editor.view.focus();
        } else if (event.key.toLowerCase() === 'a' && (event.ctrlKey || event.metaKey)) {
          event.preventDefault();
          input.select();
        }
      });

      toggle.addEventListener('click', () => {
        steps.hidden = !steps.hidden;
        toggle.textContent = steps.hidden ? SHOW_STEPS : HIDE_STEPS;
      });

      dom.addEventListener('mousedown', (event) => {
        if (event.target === input || event.target === toggle) return;
        event.preventDefault();
        input.focus();
      });

      show();
      if (focusNext.has(editor)) {
        focusNext.delete(editor);
        requestAnimationFrame(() => input.focus());
      }

      return {
        dom,
        update(updated) {
          if (updated.type !== node.type) return false;
          node = updated;
          show();
          return true;
        },
        selectNode() {
          dom.classList.add('math-calc-selected');
          input.focus();
        },
        deselectNode() {
          dom.classList.remove('math-calc-selected');
        },
        stopEvent: (event) => event.target === input || event.target === toggle,
        ignoreMutation: () => true,
      };
    };
  },
});
