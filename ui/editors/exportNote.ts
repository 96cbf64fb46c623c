// Downloading a note: the guards by kind and format, then the rich text's
// export through the document writers. It joins the editors (the stored
// format) and the export (the writers), so it sits with the pages that call it.

import { UserFacingError } from '../data/failures';
import { getNote } from '../data/notes';
import { listSources } from '../data/sources';
import { checkContent } from './contentGuard';
import { toExportDocument } from './rich/exportDocument';
import type { ExportFormat } from '../export/choices';
import { exportDocument } from '../export/exportText';

export const NOTE_GONE_MESSAGE = 'Teksten findes ikke længere.';
export const SHEET_FORMAT_MESSAGE = 'Arket kan ikke downloades sådan.';
export const ONLY_SHEETS_MESSAGE = 'Kun regneark kan gemmes til Excel.';
export const UNSAFE_TEXT_MESSAGE =
  'Teksten kan ikke eksporteres, fordi den ikke kan læses sikkert. Kopiér den læsbare tekst i stedet.';
export const SHEET_EXPORT_MISSING_MESSAGE = 'Regneark kan ikke downloades i denne version af TAVRUN.';

export interface ExportNoteRequest {
  noteId: string;
  title: string;
  subtitle: string;
  format: ExportFormat;
}

/** A rich text's stored content exported; '' is an empty document. */
export async function exportText(request: { title: string; subtitle: string; contentJson: string; format: 'pdf' | 'docx' }) {
  const doc = toExportDocument(request.contentJson, { title: request.title, subtitle: request.subtitle, sources: await listSources() });
  return exportDocument(doc, request.format);
}

/** The saved path or file name, or null when the student cancelled. Callers flush pending saves first. */
export async function exportNote({ noteId, title, subtitle, format }: ExportNoteRequest): Promise<string | null> {
  const note = await getNote(noteId);
  if (!note) throw new UserFacingError(NOTE_GONE_MESSAGE);
  if (note.kind === 'sheet') {
    if (format === 'docx' || !checkContent('sheet', note.content_json).ok) throw new UserFacingError(SHEET_FORMAT_MESSAGE);
    // The sheet writers come with the sheet editor.
    throw new UserFacingError(SHEET_EXPORT_MISSING_MESSAGE);
  }
  if (format === 'csv' || format === 'xlsx') throw new UserFacingError(ONLY_SHEETS_MESSAGE);
  if (!checkContent('text', note.content_json).ok) throw new UserFacingError(UNSAFE_TEXT_MESSAGE);
  return exportText({ title, subtitle, contentJson: note.content_json ?? '', format });
}
