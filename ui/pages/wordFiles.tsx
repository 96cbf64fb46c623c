// Word files made into TAVRUN documents from the pages that show files: the
// workspace converts all Word files in view and moves each file onto its new
// note; the viewer converts the one it shows and opens the new note.

import { FileText } from 'lucide-react';
import { useNavigate } from 'react-router-dom';
import { moveAttachment } from '../data/attachments';
import type { AttachmentRow } from '../data/orphanAttachments';
import { docxToDocument } from '../editors/rich/wordImport';
import { Button } from '../shell/kit/Button';
import { plural } from '../shell/kit/format';
import { useToast } from '../shell/kit/toast';
import { useAction } from '../shell/kit/useAction';

export const DOCUMENT_READY_TEXT = 'Dokumentet er klar til at arbejde videre med';

export function isWordFile(row: Pick<AttachmentRow, 'file_name'>): boolean {
  return /\.docx$/i.test(row.file_name);
}

/** "Lav 2 filer om til TAVRUN". */
export function convertLabel(count: number): string {
  return `Lav ${plural(count, 'fil', 'filer')} om til TAVRUN`;
}

/**
 * Converts each Word file in turn; a converted file moves onto its note. Goes
 * on past a file that fails and rejects at the end with the first failure.
 */
export async function convertWordFiles(rows: readonly AttachmentRow[]): Promise<number> {
  let made = 0;
  let firstFailure: unknown = null;
  for (const row of rows) {
    try {
      const noteId = await docxToDocument(row);
      await moveAttachment(row.id, 'note', noteId);
      made += 1;
    } catch (error) {
      firstFailure ??= error;
    }
  }
  if (firstFailure) throw firstFailure;
  return made;
}

export function ConvertWordFilesButton({ files }: { files: readonly AttachmentRow[] }) {
  const action = useAction();
  const words = files.filter(isWordFile);
  if (words.length === 0) return null;
  const convert = () => void action(convertWordFiles, words.length === 1 ? DOCUMENT_READY_TEXT : 'Filerne er lavet om til dokumenter')(words);
  return (
    <Button onClick={convert}>
      <FileText size={16} aria-hidden />
      {convertLabel(words.length)}
    </Button>
  );
}

/** The viewer's entry for a Word file; other files get nothing. */
export function MakeDocumentButton({ attachment, onClose }: { attachment: AttachmentRow; onClose: () => void }) {
  const action = useAction();
  const toast = useToast();
  const navigate = useNavigate();
  if (!isWordFile(attachment)) return null;
  const make = async () => {
    const noteId = await action(docxToDocument)(attachment);
    if (!noteId) return;
    onClose();
    toast(DOCUMENT_READY_TEXT);
    navigate(`/notes/${noteId}`);
  };
  return (
    <Button variant="secondary" onClick={() => void make()}>
      Lav til TAVRUN-dokument
    </Button>
  );
}
