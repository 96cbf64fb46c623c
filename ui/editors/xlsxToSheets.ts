// An Excel workbook stored as an attachment made into sheet notes, one per
// visible worksheet with content, in the attachment's place. The archive is
// opened by the bounded zip reader, so a bomb or a damaged file is refused
// before anything is inflated, and read off the window's thread; all notes
// are written in one transaction, so a failure leaves none behind.

import { UserFacingError } from '../data/failures';
import { attachmentStore } from '../data/attachmentStore';
import { createFilledNotes } from '../data/notes';
import type { AttachmentRow } from '../data/orphanAttachments';
import { placeFor } from './rich/wordImport';
import { columnName } from './sheet/cells';
import { MAX_IMPORT_COLUMNS, MAX_IMPORT_ROWS } from './sheet/workbook/readWorkbook';
import { readWorkbookInBackground, type WorkbookFile } from './workbookFile';

export const XLSX_UNREADABLE_MESSAGE = 'Excel-filen kunne ikke læses. Gem den eventuelt som .xlsx igen og prøv på ny.';
export const XLSX_EMPTY_MESSAGE = 'Excel-filen er tom.';

export interface XlsxImport {
  /** The new notes, in worksheet order. */
  noteIds: string[];
  /** What the student should know about cells left out, or null. */
  notice: string | null;
}

/** The workbook's title: its name without a final ".xlsx". */
export function workbookTitle(fileName: string): string {
  return fileName.replace(/\.xlsx$/i, '');
}

const danishCount = (n: number) => n.toLocaleString('da-DK');

/** The notice for cells beyond the last row and column a sheet takes. */
export function cellsOutsideNotice(count: number): string | null {
  if (count === 0) return null;
  const last = `række ${danishCount(MAX_IMPORT_ROWS)} / kolonne ${columnName(MAX_IMPORT_COLUMNS - 1)}`;
  return count === 1
    ? `1 celle uden for ${last} blev ikke taget med.`
    : `${danishCount(count)} celler uden for ${last} blev ikke taget med.`;
}

export async function xlsxToSheets(row: AttachmentRow): Promise<XlsxImport> {
  const place = await placeFor(row);
  // A stored file that cannot be had keeps its own reason; only the reading
  // of the bytes as a workbook is put as an unreadable workbook.
  const bytes = await attachmentStore.read(row.storage_path);
  let workbook: WorkbookFile;
  try {
    workbook = await readWorkbookInBackground(bytes);
  } catch (error) {
    console.error('Excel import refused', error);
    throw new UserFacingError(XLSX_UNREADABLE_MESSAGE);
  }
  if (workbook.sheets.length === 0) throw new UserFacingError(XLSX_EMPTY_MESSAGE);
  const title = workbookTitle(row.file_name);
  const several = workbook.sheets.length > 1;
  const notes = workbook.sheets.map(({ name, json, text }) => ({
    title: several ? `${title} – ${name}` : title,
    contentJson: json,
    contentText: text,
  }));
  const noteIds = await createFilledNotes(place, 'sheet', notes);
  return { noteIds, notice: cellsOutsideNotice(workbook.cellsOutside) };
}
