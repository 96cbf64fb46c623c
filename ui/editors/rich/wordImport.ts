// A Word file stored as an attachment made into a document note: mammoth
// turns it into HTML, our schema parses that, so whatever it does not know
// (colours, fonts, sizes) is dropped. Embedded pictures become attachments of
// the new note. The HTML is read in a detached document and keeps only web
// and mail links and the pictures we stored; it never enters the live page.

import { DOMParser as SchemaParser } from '@tiptap/pm/model';
import { addAttachment, type AttachmentOwnerType } from '../../data/attachments';
import { attachmentStore } from '../../data/attachmentStore';
import { getAssignment } from '../../data/assignments';
import { UserFacingError } from '../../data/failures';
import { getFolder } from '../../data/folders';
import { createNote, deleteNote, getNote, saveNoteContent } from '../../data/notes';
import type { AttachmentRow } from '../../data/orphanAttachments';
import { getSubject } from '../../data/subjects';
import { boundedArchive } from '../../attachments/zipEntries';
import { htmlBody, plainText, richSchema, serializeDocument } from './richDocument';
import { isWebOrMailAddress } from './richExtensions';

export const PLACE_GONE_MESSAGE = 'Filens placering findes ikke længere.';
export const WORD_UNREADABLE_MESSAGE = 'Word-filen kunne ikke læses. Gem den eventuelt som .docx igen og prøv på ny.';

export interface NotePlace {
  subjectId: string;
  folderId: string | null;
  assignmentId: string | null;
}

/** Where a note made from the attachment belongs, by its owner; fails when the owner is gone. */
export async function placeFor(row: Pick<AttachmentRow, 'owner_type' | 'owner_id'>): Promise<NotePlace> {
  const owner = row.owner_type as AttachmentOwnerType;
  if (owner === 'subject') {
    if (await getSubject(row.owner_id)) return { subjectId: row.owner_id, folderId: null, assignmentId: null };
  } else if (owner === 'folder') {
    const folder = await getFolder(row.owner_id);
    if (folder) return { subjectId: folder.subject_id, folderId: folder.id, assignmentId: null };
  } else if (owner === 'note') {
    const note = await getNote(row.owner_id);
    if (note) return { subjectId: note.subject_id, folderId: note.folder_id, assignmentId: note.assignment_id };
  } else {
    const assignment = await getAssignment(row.owner_id);
    if (assignment) return { subjectId: assignment.subject_id, folderId: null, assignmentId: assignment.id };
  }
  throw new UserFacingError(PLACE_GONE_MESSAGE);
}

/** The body with only safe links (others become their text) and only our own pictures. */
export function cleanImportedHtml(body: HTMLElement, ownPictures: ReadonlySet<string>): HTMLElement {
  for (const link of [...body.querySelectorAll('a')]) {
    if (!isWebOrMailAddress(link.getAttribute('href'))) link.replaceWith(...link.childNodes);
  }
  for (const image of [...body.querySelectorAll('img')]) {
    if (!ownPictures.has(image.getAttribute('data-attachment') ?? '')) image.remove();
  }
  return body;
}

/** The Word file's title: its name without a final ".docx". */
export function wordTitle(fileName: string): string {
  return fileName.replace(/\.docx$/i, '');
}

/**
 * Makes a document note of the Word attachment in the attachment's place and
 * answers its id. On any failure after the note exists, the note (and the
 * pictures stored for it) is deleted again before the call fails.
 */
export async function docxToDocument(row: AttachmentRow): Promise<string> {
  const { default: mammoth } = await import('mammoth');
  const place = await placeFor(row);
  const bytes = await attachmentStore.read(row.storage_path);
  let archive: ArrayBuffer;
  try {
    // mammoth inflates the whole archive: it gets one read within its bounds
    // before any note exists, so a bomb is refused without a trace.
    archive = await boundedArchive(bytes);
  } catch (error) {
    console.error('Word import refused', error);
    throw new UserFacingError(WORD_UNREADABLE_MESSAGE);
  }
  const noteId = await createNote(place.subjectId, place.folderId, 'document', wordTitle(row.file_name), place.assignmentId);
  try {
    const pictures = new Set<string>();
    // The browser build reads `arrayBuffer`, the Node build (the tests) `buffer`.
    const input = { arrayBuffer: archive, buffer: archive } as unknown as Parameters<typeof mammoth.convertToHtml>[0];
    const { value: html } = await mammoth.convertToHtml(input, {
      convertImage: mammoth.images.imgElement(async (image) => {
        const type = image.contentType || 'image/png';
        const subtype = /^[\w.+-]+\/([\w.+-]+)/.exec(type)?.[1] ?? 'png';
        const file = new File([await image.readAsArrayBuffer()], `billede.${subtype}`, { type });
        const stored = await addAttachment('note', noteId, file);
        pictures.add(stored.id);
        return { src: `attachment:${stored.id}`, 'data-attachment': stored.id } as { src: string };
      }),
    });
    const doc = SchemaParser.fromSchema(richSchema()).parse(cleanImportedHtml(htmlBody(html), pictures));
    await saveNoteContent(noteId, serializeDocument(doc), plainText(doc));
    return noteId;
  } catch (error) {
    console.error('Word import failed', error);
    await deleteNote(noteId);
    throw new UserFacingError(WORD_UNREADABLE_MESSAGE);
  }
}
