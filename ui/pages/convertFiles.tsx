// Word files and Excel workbooks made into TAVRUN notes from the pages that
// show files: the workspace converts all such files in view and moves each
// file onto its (first) new note; the viewer, wherever it shows a file (the
// workspace, a note's or an assignment's files, the archive, the search),
// converts the one it shows, which stays where it is, and opens the new note.

import { FileSpreadsheet, FileText } from 'lucide-react';
import { useRef, useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router-dom';
import { AttachmentViewer } from '../attachments/AttachmentViewer';
import { moveAttachment } from '../data/attachments';
import type { AttachmentRow } from '../data/orphanAttachments';
import { docxToDocument } from '../editors/rich/wordImport';
import { xlsxToSheets } from '../editors/xlsxToSheets';
import { Button } from '../shell/kit/Button';
import { plural } from '../shell/kit/format';
import { useToast } from '../shell/kit/toast';
import { useAction } from '../shell/kit/useAction';

export const DOCUMENT_READY_TEXT = 'Dokumentet er klar til at arbejde videre med';
export const SHEET_READY_TEXT = 'Arket er klar til at arbejde videre med';

type FileName = Pick<AttachmentRow, 'file_name'>;
const extension = (row: FileName) => /\.([^.]*)$/.exec(row.file_name)?.[1].toLowerCase() ?? '';

export const isWordFile = (row: FileName) => extension(row) === 'docx';
export const isExcelFile = (row: FileName) => extension(row) === 'xlsx';
/** A Word file or an Excel workbook, by the extension after the last ".". */
export const isConvertible = (row: FileName) => isWordFile(row) || isExcelFile(row);

/** "Lav 2 filer om til TAVRUN". */
export function convertLabel(count: number): string {
  return `Lav ${plural(count, 'fil', 'filer')} om til TAVRUN`;
}

/** What a run of conversions made, what the student should know besides, and the names of the files it could not convert. */
export interface ConversionOutcome {
  documents: number;
  sheets: number;
  notices: string[];
  failed: string[];
}

/** The new notes of one file (the document, or the sheets in order) and its notice. */
async function convertFile(row: AttachmentRow): Promise<{ noteIds: string[]; notice: string | null }> {
  if (isWordFile(row)) return { noteIds: [await docxToDocument(row)], notice: null };
  return xlsxToSheets(row);
}

// The files under conversion now, by id: a file is converted once, however
// often its button is pressed meanwhile.
const inConversion = new Set<string>();

/**
 * Converts each Word file and workbook in turn; a converted file moves onto
 * its (first) note. Goes on past a file that fails (it stays where it was) and
 * names it in the outcome. A file already under conversion is left to that run.
 */
export async function convertFiles(rows: readonly AttachmentRow[]): Promise<ConversionOutcome> {
  const outcome: ConversionOutcome = { documents: 0, sheets: 0, notices: [], failed: [] };
  for (const row of rows) {
    if (inConversion.has(row.id)) continue;
    inConversion.add(row.id);
    try {
      const { noteIds, notice } = await convertFile(row);
      await moveAttachment(row.id, 'note', noteIds[0]);
      if (isWordFile(row)) outcome.documents += 1;
      else outcome.sheets += noteIds.length;
      if (notice) outcome.notices.push(notice);
    } catch (error) {
      console.error(`Conversion of ${row.file_name} failed`, error);
      outcome.failed.push(row.file_name);
    } finally {
      inConversion.delete(row.id);
    }
  }
  return outcome;
}

/** "1 dokument og 3 ark lavet", or with failures "Intet lavet. Kunne ikke: a.docx, b.xlsx"; the notices after. */
export function conversionText({ documents, sheets, notices, failed }: ConversionOutcome): string {
  const made = [documents > 0 ? plural(documents, 'dokument', 'dokumenter') : '', sheets > 0 ? `${sheets} ark` : ''];
  const result = `${made.filter(Boolean).join(' og ') || 'Intet'} lavet`;
  const text = failed.length === 0 ? result : `${result}. Kunne ikke: ${failed.join(', ')}`;
  return notices.length === 0 ? text : `${text}. ${notices.join(' ')}`;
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

export function ConvertFilesButton({ files }: { files: readonly AttachmentRow[] }) {
  const toast = useToast();
  const [running, run] = useOneRun();
  const convertible = files.filter(isConvertible);
  if (convertible.length === 0) return null;
  const convert = () =>
    run(async () => {
      const outcome = await convertFiles(convertible);
      toast(conversionText(outcome), outcome.failed.length > 0 ? 'error' : 'ok');
    });
  return (
    <Button onClick={() => void convert()} disabled={running}>
      <FileText size={16} aria-hidden />
      {running ? 'Laver om…' : convertLabel(convertible.length)}
    </Button>
  );
}

/** The viewer's entry for a Word file or a workbook; other files get nothing. */
export function ConvertAttachmentButton({ attachment, onClose }: { attachment: AttachmentRow; onClose: () => void }) {
  const action = useAction();
  const toast = useToast();
  const navigate = useNavigate();
  const [running, run] = useOneRun();
  if (!isConvertible(attachment)) return null;
  const word = isWordFile(attachment);
  const make = () =>
    run(async () => {
      const made = await action(convertFile)(attachment);
      if (!made) return;
      onClose();
      toast([word ? DOCUMENT_READY_TEXT : SHEET_READY_TEXT, made.notice].filter(Boolean).join('. '));
      navigate(`/notes/${made.noteIds[0]}`);
    });
  return (
    <Button variant="secondary" onClick={() => void make()} disabled={running}>
      {word ? <FileText size={16} aria-hidden /> : <FileSpreadsheet size={16} aria-hidden />}
      {running ? 'Konverterer…' : word ? 'Lav til TAVRUN-dokument' : 'Lav til TAVRUN-ark'}
    </Button>
  );
}

/** The viewer's actions for a file on every page that shows one: its conversion, for a Word file or a workbook. */
export function conversionActions(attachment: AttachmentRow, onClose: () => void): ReactNode {
  return <ConvertAttachmentButton attachment={attachment} onClose={onClose} />;
}

/** The attachment viewer with the conversion actions, for the pages and the search palette that show a file. */
export function ViewerWithConversions({ attachment, onClose }: { attachment: AttachmentRow; onClose: () => void }) {
  return <AttachmentViewer attachment={attachment} onClose={onClose} actions={conversionActions(attachment, onClose)} />;
}
