// Word files made into TAVRUN documents from the pages that show files: the
// workspace converts all Word files in view and moves each file onto its new
// note; the viewer converts the one it shows and opens the new note.

import { FileText } from 'lucide-react';
import { useRef, useState } from 'react';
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

/** What a run of conversions made and the names of the files it could not convert. */
export interface ConversionOutcome {
  documents: number;
  failed: string[];
}

// The files under conversion now, by id: a file is converted once, however
// often its button is pressed meanwhile.
const inConversion = new Set<string>();

/**
 * Converts each Word file in turn; a converted file moves onto its note. Goes
 * on past a file that fails (it stays where it was) and names it in the outcome.
 * A file already under conversion is left to that run.
 */
export async function convertWordFiles(rows: readonly AttachmentRow[]): Promise<ConversionOutcome> {
  const outcome: ConversionOutcome = { documents: 0, failed: [] };
  for (const row of rows) {
    if (inConversion.has(row.id)) continue;
    inConversion.add(row.id);
    try {
      const noteId = await docxToDocument(row);
      await moveAttachment(row.id, 'note', noteId);
      outcome.documents += 1;
    } catch (error) {
      console.error(`Word import of ${row.file_name} failed`, error);
      outcome.failed.push(row.file_name);
    } finally {
      inConversion.delete(row.id);
    }
  }
  return outcome;
}

/** "1 dokument lavet", or with failures "Intet lavet. Kunne ikke: a.docx, b.docx". */
export function conversionText({ documents, failed }: ConversionOutcome): string {
  const result = documents > 0 ? `${plural(documents, 'dokument', 'dokumenter')} lavet` : 'Intet lavet';
  return failed.length === 0 ? result : `${result}. Kunne ikke: ${failed.join(', ')}`;
}

/**
 * Whether the button's work runs, and the call that starts it unless it does:
 * a second click can arrive before the disabled button is drawn.
 */
function useOneRun(): [boolean, (work: () => Promise<void>) => Promise<void>] {
  const [running, setRunning] = useState(false);
  const runningNow = useRef(false);
  const run = async (work: () => Promise<void>) => {
    if (runningNow.current) return;
    runningNow.current = true;
    setRunning(true);
    try {
      await work();
    } finally {
      runningNow.current = false;
      setRunning(false);
    }
  };
  return [running, run];
}

export function ConvertWordFilesButton({ files }: { files: readonly AttachmentRow[] }) {
  const toast = useToast();
  const [running, run] = useOneRun();
  const words = files.filter(isWordFile);
  if (words.length === 0) return null;
  const convert = () =>
    run(async () => {
      const outcome = await convertWordFiles(words);
      toast(conversionText(outcome), outcome.failed.length > 0 ? 'error' : 'ok');
    });
  return (
    <Button onClick={() => void convert()} disabled={running}>
      <FileText size={16} aria-hidden />
      {running ? 'Laver om…' : convertLabel(words.length)}
    </Button>
  );
}

/** The viewer's entry for a Word file; other files get nothing. */
export function MakeDocumentButton({ attachment, onClose }: { attachment: AttachmentRow; onClose: () => void }) {
  const action = useAction();
  const toast = useToast();
  const navigate = useNavigate();
  const [running, run] = useOneRun();
  if (!isWordFile(attachment)) return null;
  const make = () =>
    run(async () => {
      const noteId = await action(docxToDocument)(attachment);
      if (!noteId) return;
      onClose();
      toast(DOCUMENT_READY_TEXT);
      navigate(`/notes/${noteId}`);
    });
  return (
    <Button variant="secondary" onClick={() => void make()} disabled={running}>
      Lav til TAVRUN-dokument
    </Button>
  );
}
