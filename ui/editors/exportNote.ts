// Downloading a note: the note read as stored, then its kind's record decides
// the formats, checks the content and writes it.

import { UserFacingError } from '../data/failures';
import { getNote } from '../data/notes';
import type { ExportFormat } from '../export/choices';
import { editorFor } from './registry';

export const NOTE_GONE_MESSAGE = 'Teksten findes ikke længere.';
export const NO_DOWNLOAD_MESSAGE = 'Denne slags note kan ikke downloades i denne version af TAVRUN.';

export interface ExportNoteRequest {
  noteId: string;
  title: string;
  subtitle: string;
  format: ExportFormat;
}

/** The saved path or file name, or null when the student cancelled. Callers flush pending saves first. */
export async function exportNote({ noteId, title, subtitle, format }: ExportNoteRequest): Promise<string | null> {
  const note = await getNote(noteId);
  if (!note) throw new UserFacingError(NOTE_GONE_MESSAGE);
  const entry = editorFor(note.kind);
  const download = entry.download;
  if (!download) throw new UserFacingError(NO_DOWNLOAD_MESSAGE);
  if (!download.formats.includes(format)) throw new UserFacingError(download.wrongFormat);
  if (!entry.checkContent(note.content_json).ok) throw new UserFacingError(download.unsafeContent);
  return download.write({ title, subtitle, contentJson: note.content_json ?? '', format });
}
