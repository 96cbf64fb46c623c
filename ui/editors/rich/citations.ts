// Citations in the text: how one is put in (with the spacing a reader
// expects around it) or changed, and the event by which a citation's view
// asks for its editing. The picker that chooses the source sends the
// attributes here.

import type { Editor } from '@tiptap/core';

export const EDIT_CITATION_EVENT = 'tavrun:edit-citation';

export interface CitationAttrs {
  source: string;
  page: string;
  label: string;
}

export interface EditCitationDetail {
  pos: number;
  page: string;
  source: string;
}

/** Whether a space must go in before a citation at `pos`: not at the very start, nor after white space or a block's start. */
export function needsSpaceBefore(editor: Editor, pos: number): boolean {
  if (pos <= 1) return false;
  const before = editor.state.doc.textBetween(pos - 1, pos, '\n', '\ufffc');
  return before !== '' && !/\s/.test(before);
}

/** Puts the citation in at the caret, followed by one space, with one before it when the text needs it. */
export function insertCitation(editor: Editor, attrs: CitationAttrs): boolean {
  const { from } = editor.state.selection;
  const citation = { type: 'citation', attrs: { source: attrs.source, page: attrs.page.trim(), label: attrs.label } };
  const content = [...(needsSpaceBefore(editor, from) ? [{ type: 'text', text: ' ' }] : []), citation, { type: 'text', text: ' ' }];
  return editor.chain().focus().insertContent(content).run();
}

/** Gives the citation at `pos` new attributes. */
export function updateCitation(editor: Editor, pos: number, attrs: CitationAttrs): boolean {
  const node = editor.state.doc.nodeAt(pos);
  if (node?.type.name !== 'citation') return false;
  editor.view.dispatch(editor.state.tr.setNodeMarkup(pos, undefined, { source: attrs.source, page: attrs.page.trim(), label: attrs.label }));
  return true;
}
