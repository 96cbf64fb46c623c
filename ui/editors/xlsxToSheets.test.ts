// Excel workbook import from workbooks written by LibreOffice Calc from this
// test's own flat spreadsheets: numbers, texts that read as numbers, dates in
// both date systems, a formula LibreOffice computes and we do not (and one
// reading it), a hidden sheet, widths, bold, alignment, a percent format, a
// cell beyond the rows taken. Hostile files get the message and leave no note.

import { Document, Packer, Paragraph } from 'docx';
import { zipSync } from 'fflate';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { zipBomb } from '../attachments/testZipBomb';
import { FILE_MISSING_MESSAGE } from '../data/attachmentStore';
import { addAttachment } from '../data/attachments';
import { createFolder, deleteFolder } from '../data/folders';
import { getNote, listNotes } from '../data/notes';
import { useTestDatabase } from '../data/testing';
import { useMemoryAttachmentStore } from '../data/testAttachments';
import { makeTree } from '../data/testTree';
import { PLACE_GONE_MESSAGE } from './rich/wordImport';
import { parseSheet } from './sheet/sheetContent';
import { convertWithLibreOffice } from './testLibreOffice';
import { XLSX_EMPTY_MESSAGE, XLSX_UNREADABLE_MESSAGE, xlsxToSheets } from './xlsxToSheets';

const db = useTestDatabase();
const files = useMemoryAttachmentStore();

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
});

type Cell =
  | number
  | string
  | null
  | { date: string; style?: string }
  | { formula: string; value: number }
  | { value: number; style: string };

interface Table {
  name: string;
  hidden?: boolean;
  /** The first column's width in inches. */
  width?: number;
  rows: Cell[][];
  /** Empty rows before the rows. */
  skip?: number;
}

const escape = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;');

function cellXml(cell: Cell): string {
  if (cell === null) return '<table:table-cell/>';
  if (typeof cell === 'number') return `<table:table-cell office:value-type="float" office:value="${cell}"/>`;
  if (typeof cell === 'string') return `<table:table-cell office:value-type="string"><text:p>${escape(cell)}</text:p></table:table-cell>`;
  if ('date' in cell) return `<table:table-cell table:style-name="${cell.style ?? 'dato'}" office:value-type="date" office:date-value="${cell.date}"/>`;
  if ('formula' in cell) return `<table:table-cell table:formula="of:=${escape(cell.formula)}" office:value-type="float" office:value="${cell.value}"/>`;
  return `<table:table-cell table:style-name="${cell.style}" office:value-type="${cell.style === 'pct' ? 'percentage' : 'float'}" office:value="${cell.value}"/>`;
}

/** A flat OpenDocument spreadsheet of the tables; `nullDate` picks the date system. */
function fods(tables: Table[], nullDate = '1899-12-30'): string {
  const columns = tables.map((t, at) =>
    t.width ? `<style:style style:name="co${at}" style:family="table-column"><style:table-column-properties style:column-width="${t.width}in"/></style:style>` : '',
  );
  const body = tables.map(
    (t, at) => `<table:table table:name="${escape(t.name)}" table:style-name="${t.hidden ? 'skjult' : 'synlig'}">
      <table:table-column${t.width ? ` table:style-name="co${at}"` : ''}/><table:table-column table:number-columns-repeated="5"/>
      ${t.skip ? `<table:table-row table:number-rows-repeated="${t.skip}"><table:table-cell/></table:table-row>` : ''}
      ${t.rows.map((row) => `<table:table-row>${row.map(cellXml).join('')}</table:table-row>`).join('\n')}
    </table:table>`,
  );
  return `<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:styles>
  <number:date-style style:name="D1"><number:day number:style="long"/><number:text>-</number:text><number:month number:style="long"/><number:text>-</number:text><number:year number:style="long"/></number:date-style>
  <number:percentage-style style:name="P1"><number:number number:decimal-places="1" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
</office:styles>
<office:automatic-styles>
  ${columns.join('')}
  <style:style style:name="synlig" style:family="table"><style:table-properties table:display="true"/></style:style>
  <style:style style:name="skjult" style:family="table"><style:table-properties table:display="false"/></style:style>
  <style:style style:name="dato" style:family="table-cell" style:data-style-name="D1"/>
  <style:style style:name="pct" style:family="table-cell" style:data-style-name="P1"><style:paragraph-properties fo:text-align="center"/><style:text-properties fo:font-weight="bold"/></style:style>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:calculation-settings><table:null-date table:date-value="${nullDate}"/></table:calculation-settings>
${body.join('\n')}
</office:spreadsheet></office:body></office:document>`;
}

const BUDGET: Table = {
  name: 'Budget',
  width: 1.5,
  rows: [
    [3.25, '007', { date: '2024-01-01' }, 1e-7],
    [2, { formula: '[.A2]*2', value: 4 }, { formula: 'VLOOKUP(2;[.A1:.B3];2;0)', value: 4 }, { formula: '[.C2]*2', value: 8 }],
    [5, { formula: '[.A3]*2', value: 10 }, { formula: 'AVERAGE([.A1:.A3])', value: 10.25 / 3 }, { value: 0.125, style: 'pct' }],
    [{ date: '1900-01-01' }, { date: '1900-02-28' }, { date: '1900-03-01' }, 'Sum i alt'],
  ],
};

let workbooks: Record<string, Uint8Array>;

beforeAll(async () => {
  workbooks = await convertWithLibreOffice(
    {
      'Regnskab.fods': fods([BUDGET, { name: 'Skjult', hidden: true, rows: [[1]] }, { name: 'Data', rows: [['Navn', 'Tal'], ['Anna', 12]] }]),
      'Gammel.fods': fods([{ name: 'Ark1', rows: [[{ date: '2024-01-01' }, { date: '1904-01-02' }]] }], '1904-01-01'),
      'Tom.fods': fods([{ name: 'Tom', rows: [[null]] }, { name: 'Skjult', hidden: true, rows: [[1]] }]),
      'Stor.fods': fods([{ name: 'Stor', skip: 5999, rows: [[1, 2]] }, { name: 'Lille', rows: [[3]] }]),
    },
    'xlsx',
  );
}, 240_000);

async function stored(name: string, bytes: Uint8Array, owner?: { type: 'folder'; id: string }) {
  const { subjectId } = await makeTree();
  const [type, id] = owner ? [owner.type, owner.id] : (['subject', subjectId] as const);
  return { subjectId, row: await addAttachment(type, id, new File([bytes as Uint8Array<ArrayBuffer>], name)) };
}

async function sheetOf(noteId: string) {
  const note = (await getNote(noteId))!;
  return { note, sheet: parseSheet(note.content_json) };
}

describe('xlsxToSheets on workbooks written by LibreOffice', () => {
  it('makes a note per visible sheet, named after the file and the sheet, in the file\'s folder', async () => {
    const { subjectId } = await makeTree('Hhx', '2.g', 'Økonomi');
    const folderId = await createFolder(subjectId, null, 'Regnskaber');
    const row = await addAttachment('folder', folderId, new File([workbooks['Regnskab.xlsx'] as Uint8Array<ArrayBuffer>], 'Regnskab.XLSX'));
    const { noteIds, notice } = await xlsxToSheets(row);
    expect(notice).toBeNull();
    const notes = await Promise.all(noteIds.map(sheetOf));
    expect(notes.map(({ note }) => [note.title, note.kind, note.subject_id, note.folder_id])).toEqual([
      ['Regnskab – Budget', 'sheet', subjectId, folderId],
      ['Regnskab – Data', 'sheet', subjectId, folderId],
    ]);
    expect(notes[1].sheet.rows).toEqual([['Navn', 'Tal'], ['Anna', '12']]);
    expect(notes[1].note.content_text).toContain('Anna  12');
  });

  it('takes numbers, texts that read as numbers, dates, formulas it computes the same and values for the rest', async () => {
    const { row } = await stored('Regnskab.xlsx', workbooks['Regnskab.xlsx']);
    const { sheet } = await sheetOf((await xlsxToSheets(row)).noteIds[0]);
    expect(sheet.rows).toEqual([
      ['3,25', "'007", '01-01-2024', '1e-7'],
      // LibreOffice's VLOOKUP is not ours: its value stays, and the formula reading it is kept.
      ['2', '=A2*2', '4', '=C2*2'],
      ['5', '=A3*2', '=AVERAGE(A1:A3)', '0,125'],
      // LibreOffice counts the days before March 1900 without the leap day
      // 29-02-1900 that the file format has (serial 60), so it writes 2 for
      // 1 January 1900: the file says what Excel shows, 02-01-1900 and so on.
      // The serials below 61 are read as the format counts them.
      ['02-01-1900', '29-02-1900', '01-03-1900', 'Sum i alt'],
    ]);
    expect(sheet.fmt).toEqual({ '2:3': { num: 'percent', dec: 1, bold: true, align: 'center' } });
    // 1.5 inches is 17.01 characters to LibreOffice: 17.01 × 7 + 5 px.
    expect(sheet.widths).toEqual({ 0: 124 });
  });

  it('reads dates of a workbook in the 1904 date system, a single sheet titled by the file alone', async () => {
    const { row } = await stored('Gammel.xlsx', workbooks['Gammel.xlsx']);
    const { noteIds } = await xlsxToSheets(row);
    const { note, sheet } = await sheetOf(noteIds[0]);
    expect(note.title).toBe('Gammel');
    expect(sheet.rows).toEqual([['01-01-2024', '02-01-1904']]);
  });

  it('tells the student how many cells lay beyond the rows taken', async () => {
    const { row } = await stored('Stor.xlsx', workbooks['Stor.xlsx']);
    const { noteIds, notice } = await xlsxToSheets(row);
    expect(notice).toBe('2 celler uden for række 5.000 / kolonne GR blev ikke taget med.');
    // The first sheet holds nothing inside the limits, so one note is made, titled by the file.
    expect((await Promise.all(noteIds.map(sheetOf))).map(({ note, sheet }) => [note.title, sheet.rows])).toEqual([['Stor', [['3']]]]);
  });

  it('fails with "Excel-filen er tom." when the only visible sheet is empty', async () => {
    const { row } = await stored('Tom.xlsx', workbooks['Tom.xlsx']);
    await expect(xlsxToSheets(row)).rejects.toThrow(XLSX_EMPTY_MESSAGE);
    expect(await listNotes()).toEqual([]);
  });
});

describe('xlsxToSheets failures', () => {
  async function wordFile(): Promise<Uint8Array> {
    const doc = new Document({ sections: [{ children: [new Paragraph('Ikke et regneark')] }] });
    return new Uint8Array(await Packer.toArrayBuffer(doc));
  }

  function manyEntries(count: number): Uint8Array {
    const files: Record<string, Uint8Array> = {};
    for (let at = 0; at < count; at++) files[`xl/worksheets/sheet${at}.xml`] = new Uint8Array();
    return zipSync(files, { level: 0 });
  }

  it.each([
    ['a zip bomb', async () => zipBomb('xl/sharedStrings.xml', 1024)],
    ['a part inflating beyond what it declares', async () => zipBomb('xl/workbook.xml', 8, 1000)],
    ['an archive of 200.000 entries', async () => manyEntries(200_000)],
    ['a truncated workbook', async () => workbooks['Regnskab.xlsx'].slice(0, workbooks['Regnskab.xlsx'].length >> 1)],
    ['a Word file named .xlsx', wordFile],
    ['no archive at all', async () => new TextEncoder().encode('Navn;Tal\nAnna;12\n')],
  ])('%s gives the message and no note', async (_, bytes) => {
    const { row } = await stored('Regnskab.xlsx', await bytes());
    await expect(xlsxToSheets(row)).rejects.toThrow(XLSX_UNREADABLE_MESSAGE);
    expect(await listNotes()).toEqual([]);
  }, 60_000);

  it('gives the missing-file message, not the unreadable one, when the stored file is gone', async () => {
    const { row } = await stored('Regnskab.xlsx', workbooks['Regnskab.xlsx']);
    files.delete(row.storage_path);
    await expect(xlsxToSheets(row)).rejects.toThrow(FILE_MISSING_MESSAGE);
    expect(await listNotes()).toEqual([]);
  });

  it('leaves no note behind when writing the second one fails', async () => {
    const { row } = await stored('Regnskab.xlsx', workbooks['Regnskab.xlsx']);
    await db().execute(`CREATE TRIGGER refuse BEFORE INSERT ON note WHEN NEW.title LIKE '%Data' BEGIN SELECT RAISE(ABORT, 'disken er fuld'); END`);
    await expect(xlsxToSheets(row)).rejects.toThrow('disken er fuld');
    expect(await listNotes()).toEqual([]);
  });

  it('fails with the place message when the file\'s folder is gone', async () => {
    const { subjectId } = await makeTree();
    const folderId = await createFolder(subjectId, null, 'Væk');
    const { row } = await stored('Regnskab.xlsx', workbooks['Regnskab.xlsx'], { type: 'folder', id: folderId });
    await deleteFolder(folderId);
    await expect(xlsxToSheets(row)).rejects.toThrow(PLACE_GONE_MESSAGE);
  });
});
