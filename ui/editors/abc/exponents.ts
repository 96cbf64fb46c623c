// Enter turns typed exponents into superscript: "a^2" in a paragraph reads
// "a²" once the line is finished. It runs before the framework's own Enter
// and lets it go on (so the paragraph is still split).

import { Extension } from '@tiptap/core';
import { caretExponents } from './superscript';

/** Atoms count as one character, so offsets in the text are positions in the block. */
const OBJECT = '\uFFFC';

export const Exponents = Extension.create({
  name: 'exponents',
  priority: 1000,
  addKeyboardShortcuts() {
    return {
      Enter: ({ editor }) => {
        const { state } = editor;
        const { selection } = state;
        const $caret = selection.$from;
        if (!selection.empty || !$caret.parent.isTextblock || $caret.parent.type.spec.code) return false;
        if ($caret.marks().some((mark) => mark.type.name === 'code')) return false;
        const start = $caret.start();
        const before = state.doc.textBetween(start, $caret.pos, undefined, OBJECT);
        const found = caretExponents(before);
        if (found.length === 0) return false;
        const tr = state.tr;
        for (const { from, to, text } of found.reverse()) tr.insertText(text, start + from, start + to);
        editor.view.dispatch(tr);
        return false;
      },
    };
  },
});
