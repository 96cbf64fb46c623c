// The record of the rich text kinds, notes and documents: one editor, one
// viewer and one download for both, in the frame each kind is drawn in.

import { lazy } from 'react';
import type { EditorFrame, KindDownload, KindRecord } from '../kindRecord';
import { checkRichContent } from './richCheck';

export const ONLY_SHEETS_MESSAGE = 'Kun regneark kan gemmes til Excel.';
export const UNSAFE_TEXT_MESSAGE =
  'Teksten kan ikke eksporteres, fordi den ikke kan læses sikkert. Kopiér den læsbare tekst i stedet.';

const RichItemEditor = lazy(() => import('./RichItemEditor'));
const NoteViewer = lazy(() => import('./NoteViewer'));

const RICH_DOWNLOAD: KindDownload = {
  formats: ['pdf', 'docx'],
  wrongFormat: ONLY_SHEETS_MESSAGE,
  unsafeContent: UNSAFE_TEXT_MESSAGE,
  // The writers load on the first download, not with the editor.
  write: async (request) => (await import('./exportText')).exportText(request),
};

export function richKind(frame: EditorFrame): KindRecord {
  return { frame, checkContent: checkRichContent, download: RICH_DOWNLOAD, Editor: RichItemEditor, Preview: NoteViewer };
}
