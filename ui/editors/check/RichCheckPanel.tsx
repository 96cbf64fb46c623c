// The check panel bound to a rich-text editor: findings over its document,
// re-checks on its updates, showing selects the text, fixes replace it in
// one step.

import { useCallback, useEffect, useRef } from 'react';
import type { Editor } from '@tiptap/core';
import { CheckPanel } from './CheckPanel';
import type { Dictionary } from './dictionary';
import type { ShownFinding } from './findings';
import { checkRichTextWithin } from './textCheck';

/** Time one check may spend on blocks it has not seen; the rest follow in the next pass. */
const SLICE_MS = 25;

export function RichCheckPanel({ editor, onClose }: { editor: Editor; onClose: () => void }) {
  const listeners = useRef(new Set<() => void>());
  const later = useRef<ReturnType<typeof setTimeout>>();
  useEffect(() => () => clearTimeout(later.current), []);
  const find = useCallback(
    (dictionary: Dictionary | null) => {
      const { findings, complete } = checkRichTextWithin(editor.state.doc, dictionary, performance.now() + SLICE_MS);
      if (!complete) {
        clearTimeout(later.current);
        later.current = setTimeout(() => listeners.current.forEach((listener) => listener()), 0);
      }
      return findings;
    },
    [editor],
  );
  const subscribe = useCallback(
    (listener: () => void) => {
      listeners.current.add(listener);
      editor.on('update', listener);
      return () => {
        listeners.current.delete(listener);
        editor.off('update', listener);
      };
    },
    [editor],
  );
  const onShow = useCallback(
    (finding: ShownFinding) => {
      editor.chain().focus().setTextSelection({ from: finding.from, to: finding.to }).scrollIntoView().run();
    },
    [editor],
  );
  const onApply = useCallback(
    (finding: ShownFinding, replacement: string) => {
      editor.view.dispatch(editor.state.tr.insertText(replacement, finding.from, finding.to));
      editor.commands.focus();
    },
    [editor],
  );
  return <CheckPanel find={find} subscribe={subscribe} onShow={onShow} onApply={onApply} onClose={onClose} />;
}
