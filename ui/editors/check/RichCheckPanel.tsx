// The check panel bound to a rich-text editor: findings over its document,
// re-checks on its updates, showing selects the text, fixes replace it in
// one step.

import { useCallback } from 'react';
import type { Editor } from '@tiptap/core';
import { CheckPanel } from './CheckPanel';
import type { Dictionary } from './dictionary';
import type { ShownFinding } from './findings';
import { checkRichText } from './textCheck';

export function RichCheckPanel({ editor, onClose }: { editor: Editor; onClose: () => void }) {
  const find = useCallback((dictionary: Dictionary | null) => checkRichText(editor.state.doc, dictionary), [editor]);
  const subscribe = useCallback(
    (listener: () => void) => {
      editor.on('update', listener);
      return () => {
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
