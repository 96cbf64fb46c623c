// The written workbook: sheet names, widths and heights; the parts and the
// cells as XML; styles shared; a format far down the sheet; pictures and
// charts anchored; LibreOffice Calc recalculating a table of formulas to our
// values and printing the pictures; and the workbook read back by our own
// import.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import JSZip from 'jszip';
import { afterAll, describe, expect, it } from 'vitest';
import { pngOf } from '../../../export/exportFixture';
import { convertWithLibreOffice } from '../../testLibreOffice';
import { formatValue } from '../cellFormat';
import { cellName } from '../cells';
import { type CellValue, isError } from '../cellValue';
import { computeSheetAfresh } from '../computeSheet';
import { parseSheet, type Sheet } from '../sheetContent';
import { readWorkbookFile } from '../../workbookFile';
import { columnWidthChars, rowHeightPoints, sheetName, sheetToXlsx } from './sheetToXlsx';

const folder = mkdtempSync(path.join(tmpdir(), 'tavrun-xlsx-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const sheetOf = (rows: string[][], extra: Partial<Sheet> = {}): Sheet => ({ rows, widths: {}, fmt: {}, charts: [], ...extra });

async function parts(sheet: Sheet, title = 'Ark', pictures = new Map(), charts: Parameters<typeof sheetToXlsx>[3] = []) {
  const zip = await JSZip.loadAsync(await sheetToXlsx(sheet, title, pictures, charts));
  const text = async (name: string) => (await zip.file(name)?.async('string')) ?? null;
  return { zip, names: Object.keys(zip.files).filter((name) => !zip.files[name].dir).sort(), text };
}

/** The `c` element of one cell in the worksheet XML. */
const cellElement = (xml: string, ref: string) => new RegExp(`<c r="${ref}"[^>]*?(/>|>.*?</c>)`).exec(xml)?.[0];

describe('names and sizes', () => {
  it.each([
    ['Budget 3/4 med en meget lang titel på fyrre tegn', 'Budget 3 4 med en meget lang ti'],
    ["'Regnskab'", 'Regnskab'],
    ['a\\b?c*d[e]f:g', 'a b c d e f g'],
    ['  ', 'Ark1'],
    ['///', 'Ark1'],
    ["''", 'Ark1'],
    [" 'Noter' ", 'Noter'],
    // Cut at 31, the name would end in an apostrophe.
    [`${'a'.repeat(30)}'s noter`, 'a'.repeat(30)],
  ])('the title %j gives the sheet name %j', (title, expected) => {
    expect(sheetName(title)).toBe(expected);
  });

  it.each([
    [150, '20.71'],
    [40, '5.00'],
    [2000, '285.00'],
  ])('a column of %i px is %s characters wide', (px, expected) => {
    expect(columnWidthChars(px)).toBe(expected);
  });

  it.each([
    [1, 22.5],
    [2, 36],
    [4, 63],
    // Ten lines of the default font take 150 points; the grid's 144 would cut the last one.
    [10, 150],
    [20, 300],
  ])('a row of %i lines is %d points high', (lines, expected) => {
    expect(rowHeightPoints(lines)).toBe(expected);
  });
});

describe('the parts', () => {
  it('holds exactly the parts of a sheet without pictures, each with the declaration', async () => {
    const { names, text } = await parts(sheetOf([['1']]), 'Regnskab: 2026');
    expect(names).toEqual(['[Content_Types].xml', '_rels/.rels', 'xl/_rels/workbook.xml.rels', 'xl/styles.xml', 'xl/workbook.xml', 'xl/worksheets/sheet1.xml']);
    for (const name of names) expect(await text(name)).toMatch(/^<\?xml version="1\.0" encoding="UTF-8" standalone="yes"\?>\n</);
    expect(await text('xl/workbook.xml')).toContain('<sheet name="Regnskab  2026" sheetId="1" r:id="rId1"/></sheets><calcPr fullCalcOnLoad="1"/>');
    const worksheet = (await text('xl/worksheets/sheet1.xml')) ?? '';
    expect(worksheet).toContain('<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr><sheetFormatPr defaultRowHeight="22.5" customHeight="1"/>');
    expect(worksheet).toContain('<pageSetup paperSize="9" fitToWidth="1" fitToHeight="0"/>');
    expect(worksheet).not.toContain('<drawing');
    expect(await text('[Content_Types].xml')).not.toContain('drawing');
  });

  it('gives an empty sheet an empty grid', async () => {
    const worksheet = (await (await parts(sheetOf([]))).text('xl/worksheets/sheet1.xml')) ?? '';
    expect(worksheet).toContain('<sheetData></sheetData>');
    expect(worksheet).not.toContain('<cols>');
  });
});

describe('cells', () => {
  const sheet = sheetOf([
    ['1', '2', '3', '=MIDDEL(A1:C1)', '=SAMMENKÆDNING(A1;B1)', '=$A$1*2', '=2,5*4'],
    ['=B2', '=A2', '=UKENDT(1)', '=1/0', '=KVROD(-1)', '="a"+1', '=#REF!*2'],
    ["'=ikke en formel", '3,25', 'SAND', '=A1>2', 'tekst <&> "citat"', "'007", '=A1="x"'],
    ['=HVIS(A1>0;"")', '=Z99', 'a\u0001b\uFFFEc', '', '', '', ''],
  ]);

  it.each([
    ['D1', '<c r="D1" s="1"><f>AVERAGE(A1:C1)</f><v>2</v></c>'],
    ['E1', '<c r="E1" s="2" t="str"><f>_xlfn.CONCAT(A1,B1)</f><v>12</v></c>'],
    ['F1', '<c r="F1" s="1"><f>A1*2</f><v>2</v></c>'],
    ['G1', '<c r="G1" s="1"><f>2.5*4</f><v>10</v></c>'],
    // A cycle is a reference error in the other program's list of errors.
    ['A2', '<c r="A2" s="3" t="e"><f>B2</f><v>#REF!</v></c>'],
    ['C2', '<c r="C2" s="3" t="e"><v>#NAME?</v></c>'],
    ['D2', '<c r="D2" s="3" t="e"><f>1/0</f><v>#DIV/0!</v></c>'],
    ['E2', '<c r="E2" s="3" t="e"><f>SQRT(-1)</f><v>#NUM!</v></c>'],
    ['F2', '<c r="F2" s="3" t="e"><f>&quot;a&quot;+1</f><v>#VALUE!</v></c>'],
    ['G2', '<c r="G2" s="3" t="e"><f>#REF!*2</f><v>#REF!</v></c>'],
    ['A3', '<c r="A3" s="2" t="inlineStr"><is><t xml:space="preserve">=ikke en formel</t></is></c>'],
    ['B3', '<c r="B3" s="1"><v>3.25</v></c>'],
    ['C3', '<c r="C3" s="3" t="b"><v>1</v></c>'],
    ['D3', '<c r="D3" s="3" t="b"><f>A1&gt;2</f><v>0</v></c>'],
    ['E3', '<c r="E3" s="2" t="inlineStr"><is><t xml:space="preserve">tekst &lt;&amp;&gt; &quot;citat&quot;</t></is></c>'],
    ['F3', '<c r="F3" s="2" t="inlineStr"><is><t xml:space="preserve">007</t></is></c>'],
    ['G3', '<c r="G3" s="3" t="b"><f>A1=&quot;x&quot;</f><v>0</v></c>'],
    ['A4', '<c r="A4" s="2" t="str"><f>IF(A1&gt;0,&quot;&quot;)</f><v></v></c>'],
    ['C4', '<c r="C4" s="2" t="inlineStr"><is><t xml:space="preserve">abc</t></is></c>'],
  ])('%s is written %s', async (ref, expected) => {
    const worksheet = (await (await parts(sheet)).text('xl/worksheets/sheet1.xml')) ?? '';
    expect(cellElement(worksheet, ref)).toBe(expected);
  });

  it('reads an empty cell as 0 as the other program does, and writes no empty cell of a row', async () => {
    const worksheet = (await (await parts(sheet)).text('xl/worksheets/sheet1.xml')) ?? '';
    expect(cellElement(worksheet, 'B4')).toBe('<c r="B4" s="1"><f>Z99</f><v>0</v></c>');
    expect(cellElement(worksheet, 'D4')).toBeUndefined();
  });
});

describe('styles', () => {
  it('numbers custom formats from 164 in order of first use and shares equal styles', async () => {
    const sheet = sheetOf([['0,25', '0,5', '7', '8', '9', '10']], {
      fmt: {
        '0:0': { num: 'percent', dec: 1 },
        '0:1': { num: 'percent', dec: 1 },
        '0:2': { num: 'currency' },
        '0:3': { num: 'number', dec: 0, bold: true },
        '0:4': { dec: 3, italic: true, fill: '#ffcc00' },
        '0:5': { num: 'number', dec: 42, align: 'center' },
      },
    });
    const { text } = await parts(sheet);
    const styles = (await text('xl/styles.xml')) ?? '';
    const worksheet = (await text('xl/worksheets/sheet1.xml')) ?? '';
    expect(styles).toContain(
      '<numFmts count="5"><numFmt numFmtId="164" formatCode="0.0%"/><numFmt numFmtId="165" formatCode="#,##0.00 &quot;kr.&quot;"/>' +
        '<numFmt numFmtId="166" formatCode="#,##0"/><numFmt numFmtId="167" formatCode="0.000"/><numFmt numFmtId="168" formatCode="#,##0.0000000000"/></numFmts>',
    );
    const styleOf = (ref: string) => /s="(\d+)"/.exec(cellElement(worksheet, ref) ?? '')?.[1];
    expect(styleOf('A1')).toBe(styleOf('B1'));
    expect(new Set(['A1', 'C1', 'D1', 'E1', 'F1'].map(styleOf)).size).toBe(5);
    expect(styles).toContain('<fonts count="3"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font><font><b/><sz val="11"/>');
    expect(styles).toContain('<fill><patternFill patternType="solid"><fgColor rgb="FFFFCC00"/><bgColor indexed="64"/></patternFill></fill>');
    expect(styles).toContain(
      '<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1" applyFill="1" applyAlignment="1"><alignment horizontal="right" vertical="top" wrapText="1"/></xf>',
    );
    expect(styles).toContain('<xf numFmtId="168" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1" applyFill="1" applyAlignment="1"><alignment horizontal="center"');
    expect(styles).toContain('<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>');
  });
});

describe('columns and rows', () => {
  it('writes every column up to the widest row at its width, and each row at the height of its most lines', async () => {
    const sheet = sheetOf([['a', 'b', 'c'], ['linje 1\nlinje 2'], [], ['én', 'to\ntre\nfire']], { widths: { '1': 40 } });
    const worksheet = (await (await parts(sheet)).text('xl/worksheets/sheet1.xml')) ?? '';
    expect(worksheet).toContain(
      '<cols><col min="1" max="1" width="20.71" customWidth="1"/><col min="2" max="2" width="5.00" customWidth="1"/><col min="3" max="3" width="20.71" customWidth="1"/></cols>',
    );
    const rows = [...worksheet.matchAll(/<row r="(\d+)" ht="([\d.]+)" customHeight="1">/g)].map((m) => [m[1], m[2]]);
    expect(rows).toEqual([
      ['1', '22.5'],
      ['2', '36'],
      ['4', '49.5'],
    ]);
  });

  it('gives a row whose text wraps in its column the height of the wrapped lines', async () => {
    const words = 'ord '.repeat(30).trim();
    const sheet = sheetOf([[words], ['kort']], { widths: { '0': 100 } });
    const worksheet = (await (await parts(sheet)).text('xl/worksheets/sheet1.xml')) ?? '';
    const height = Number(/<row r="1" ht="([\d.]+)"/.exec(worksheet)?.[1]);
    // 30 words of about 22 px each in 86 px: three words to a line, so ten lines.
    expect(height).toBe(150);
    expect(worksheet).toContain('<row r="2" ht="22.5"');
  });

  it('writes a format far down the sheet as one cell and one row, not the rectangle above it', async () => {
    const sheet = sheetOf([['1']], { fmt: { '99999:2': { bold: true } } });
    const worksheet = (await (await parts(sheet)).text('xl/worksheets/sheet1.xml')) ?? '';
    expect([...worksheet.matchAll(/<row /g)]).toHaveLength(2);
    expect([...worksheet.matchAll(/<c /g)]).toHaveLength(2);
    expect(cellElement(worksheet, 'C100000')).toMatch(/^<c r="C100000" s="\d+"\/>$/);
    expect([...worksheet.matchAll(/<col /g)]).toHaveLength(3);
  });
});

describe('pictures and charts', () => {
  it('anchors pictures at their grid places and the charts below them, with their media parts', async () => {
    const sheet = sheetOf([['1'], ['2'], ['3']], {
      images: ['foto', 'gone', 'default'],
      // 48 + 150 + 10 across, 32 + 2 × 30 + 5 down: column B and row 3, 10 and 5 px in.
      imagePos: { foto: { x: 208, y: 97, w: 100 } },
    });
    const pictures = new Map([
      ['foto', pngOf(200, 100)],
      ['default', pngOf(320, 320)],
    ]);
    const chart = { png: pngOf(1280, 768).bytes, w: 640, h: 384 };
    const { names, text } = await parts(sheet, 'Ark', pictures, [chart, chart]);
    expect(names).toEqual(expect.arrayContaining(['xl/drawings/drawing1.xml', 'xl/media/image1.png', 'xl/media/image2.png', 'xl/media/image3.png', 'xl/media/image4.png']));
    expect(names).not.toContain('xl/media/image5.png');
    expect(await text('[Content_Types].xml')).toContain('<Override PartName="/xl/drawings/drawing1.xml" ContentType="application/vnd.openxmlformats-officedocument.drawing+xml"/>');
    expect(await text('xl/worksheets/sheet1.xml')).toContain('<drawing r:id="rId1"/></worksheet>');
    expect(await text('xl/drawings/_rels/drawing1.xml.rels')).toContain('<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="../media/image4.png"/>');
    const drawing = (await text('xl/drawings/drawing1.xml')) ?? '';
    const anchors = [...drawing.matchAll(/<xdr:from><xdr:col>(\d+)<\/xdr:col><xdr:colOff>(\d+)<\/xdr:colOff><xdr:row>(\d+)<\/xdr:row><xdr:rowOff>(\d+)<\/xdr:rowOff><\/xdr:from><xdr:ext cx="(\d+)" cy="(\d+)"\/>/g)].map((m) =>
      m.slice(1).map(Number),
    );
    expect(anchors).toEqual([
      [1, 10 * 9525, 2, 5 * 9525, 100 * 9525, 50 * 9525],
      // The third picture's default place (120, 100) on the grid: (72, 68).
      [0, 72 * 9525, 2, 8 * 9525, 320 * 9525, 320 * 9525],
      // Below the lowest picture (68 + 320 = 388) by 24 px: row 14 begins at 390.
      [0, 0, 13, 22 * 9525, 640 * 9525, 384 * 9525],
      // 412 + 384 + 24 = 820: row 28 begins at 810.
      [0, 0, 27, 10 * 9525, 640 * 9525, 384 * 9525],
    ]);
    expect(drawing).toContain('<xdr:cNvPr id="2" name="Billede 2"/><xdr:cNvPicPr><a:picLocks noChangeAspect="1"/>');
    expect(drawing).toContain('<a:blip r:embed="rId3"/><a:stretch><a:fillRect/></a:stretch>');
  });
});

// Data in A1:C6, one formula a row in E. Danish names, criteria, rounding,
// text and errors; the other program recalculates every one on opening.
const DATA = [
  ['2,5', 'æble', '1,005'],
  ['4', 'pære', '2,675'],
  ['-3', 'æble', '-1,5'],
  ['10', 'Banan', '7'],
  ['0', '', ''],
];
const FORMULAS = [
  '=SUM(A1:A5)', '=MIDDEL(A1:A5)', '=MAKS(A1:A5)', '=MIN(A1:A5)', '=TÆL(A1:A6)', '=TÆLV(B1:B6)', '=ANTAL.BLANKE(A1:A6)',
  '=PRODUKT(A1:A2)', '=STDAFV(A1:A5)', '=STDAFV.P(A1:A5)', '=VAR(A1:A5)', '=VAR.P(A1:A5)',
  '=SUM.HVIS(A1:A5;">2")', '=TÆL.HVIS(B1:B5;"æble")', '=TÆL.HVIS(B1:B5;"BANAN")', '=MIDDEL.HVIS(A1:A5;"<>0")',
  '=SUM.HVIS(B1:B5;"æble";A1:A5)', '=TÆL.HVIS(A1:A5;"<=2,5")', '=TÆL.HVIS(A1:A5;A2)',
  '=AFRUND(C1;2)', '=AFRUND(C2;2)', '=RUND.OP(C3;0)', '=RUND.NED(C3;0)', '=AFRUND(1234,5;-2)', '=HELTAL(C3)',
  '=REST(A4;3)', '=REST(-7;3)', '=POTENS(2;10)', '=KVROD(A2)', '=ABS(A3)', '=LN(EXP(2))', '=RADIANER(180)', '=GRADER(PI())', '=LOG10(1000)',
  '=HVIS(A4>5;"stor";"lille")', '=HVIS.FEJL(1/0;"fejl")', '=1/0', '=KVROD(-1)', '="a"+1', '=UKENDT(1)',
  '=SAMMENKÆDNING(B1;"-";A2)', '=LÆNGDE(B1)', '=STORE.BOGSTAVER(B1)', '=SMÅ.BOGSTAVER(B4)', '=FJERN("  a   b ")', '=B1&" og "&B2',
  '=OG(A1>0;A2>0)', '=ELLER(A3>0;A5>0)', '=IKKE(A5)', '=2^3^2', '=-2^2', '=10%*A4', '=(1+2)*3', '=1-(2-3)', '=A1*2,5', '=B1="ÆBLE"',
  '=HVIS(B5="";"tom";"fuld")', '=TÆL.HVIS(A1:A6;0)',
];

/** A formula table sheet: data rows, then formulas down column E. */
function formulaSheet(): Sheet {
  const rows = FORMULAS.map((formula, r) => [...(DATA[r] ?? ['', '', '']), '', formula]);
  return sheetOf(rows);
}

/** A CSV line's fields (double quotes around fields, doubled inside). */
function csvFields(line: string): string[] {
  const fields: string[] = [];
  const pattern = /("(?:[^"]|"")*"|[^,]*)(,|$)/g;
  for (let m = pattern.exec(line); m && m.index < line.length; m = pattern.exec(line)) {
    fields.push(m[1].startsWith('"') ? m[1].slice(1, -1).replace(/""/g, '"') : m[1]);
    if (m[2] === '') break;
  }
  return fields;
}

const ENGLISH_ERRORS: Record<string, string[]> = {
  '#DIV/0!': ['#DIV/0!'],
  '#NAVN?': ['#NAME?'],
  '#VÆRDI!': ['#VALUE!'],
  '#REF!': ['#REF!'],
  // LibreOffice's CSV shows its own code for an invalid argument (Err:502); in a workbook it saves it as #NUM!.
  '#TAL!': ['#NUM!', 'Err:502'],
};

/** Whether the other program's field shows the same as our value. */
function same(ours: CellValue, theirs: string): boolean {
  if (typeof ours === 'number') return Math.abs(Number(theirs) - ours) <= 1e-9 * Math.max(1, Math.abs(ours)) && theirs.trim() !== '';
  if (typeof ours === 'boolean') return theirs === (ours ? 'TRUE' : 'FALSE');
  if (isError(ours)) return ENGLISH_ERRORS[ours.code].includes(theirs);
  return theirs === (ours ?? '');
}

describe('in LibreOffice Calc', () => {
  it('recalculates the table of formulas to our values, cell for cell', { timeout: 240_000 }, async () => {
    const sheet = formulaSheet();
    expect(FORMULAS.length).toBeGreaterThanOrEqual(40);
    const ours = computeSheetAfresh(sheet.rows);
    const bytes = await sheetToXlsx(sheet, 'Formler', new Map(), []);
    // Comma-separated, UTF-8, raw values (not as shown), so numbers keep their digits.
    const converted = await convertWithLibreOffice({ 'formler.xlsx': bytes }, 'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,false,false');
    const lines = new TextDecoder().decode(converted['formler.csv']).split(/\r?\n/);
    const differences: string[] = [];
    FORMULAS.forEach((formula, r) => {
      const theirs = csvFields(lines[r] ?? '')[4] ?? '';
      if (!same(ours[r][4], theirs)) differences.push(`${cellName(r, 4)} ${formula}: ours ${formatValue(ours[r][4])}, theirs ${theirs}`);
    });
    expect(differences).toEqual([]);
  });
});

describe('pictures in LibreOffice Calc', () => {
  it('shows the picture and the chart of the workbook when it prints it', { timeout: 240_000 }, async () => {
    const sheet = sheetOf([['Billede og diagram']], { images: ['foto'], imagePos: { foto: { x: 60, y: 40, w: 120 } } });
    const bytes = await sheetToXlsx(sheet, 'Billeder', new Map([['foto', pngOf(240, 120)]]), [{ png: pngOf(1280, 768).bytes, w: 640, h: 384 }]);
    const converted = await convertWithLibreOffice({ 'billeder.xlsx': bytes }, 'pdf');
    const file = path.join(folder, 'billeder.pdf');
    writeFileSync(file, converted['billeder.pdf']);
    const sizes = execFileSync('pdfimages', ['-list', file], { encoding: 'utf8' })
      .trim()
      .split('\n')
      .slice(2)
      .map((row) => row.trim().split(/\s+/))
      .filter((fields) => fields[2] === 'image')
      .map((fields) => `${fields[3]}×${fields[4]}`);
    expect(sizes.sort()).toEqual(['1280×768', '240×120']);
  });
});

describe('read back by the workbook import', () => {
  it('gives the same values, formulas and formats', async () => {
    const sheet = formulaSheet();
    sheet.fmt = { '0:0': { num: 'number', dec: 1, bold: true }, '1:4': { num: 'percent', dec: 2 }, '2:4': { align: 'center' } };
    sheet.widths = { '1': 220 };
    const file = await readWorkbookFile(await sheetToXlsx(sheet, 'Tilbage', new Map(), []), async () => {});
    expect(file.sheets.map((s) => s.name)).toEqual(['Tilbage']);
    const back = parseSheet(file.sheets[0].json);
    const before = computeSheetAfresh(sheet.rows);
    const after = computeSheetAfresh(back.rows);
    const differences: string[] = [];
    before.forEach((row, r) =>
      row.forEach((value, c) => {
        const [was, is] = [formatValue(value, sheet.fmt[`${r}:${c}`]), formatValue(after[r]?.[c] ?? null, back.fmt[`${r}:${c}`])];
        if (was !== is) differences.push(`${cellName(r, c)} ${was} ${is}`);
      }),
    );
    // A function only we know is written as its value alone, which the import keeps as text.
    expect(differences).toEqual(['E40 #NAVN? #NAME?']);
    expect(back.rows[36][4]).toBe('=1/0');
    // Kept: the stored #NUM! is our #TAL! under its English code.
    expect(back.rows[37][4]).toBe('=SQRT(-1)');
    expect(back.rows[0][4]).toBe('=SUM(A1:A5)');
    expect(back.fmt['0:0']).toMatchObject({ num: 'number', dec: 1, bold: true });
    expect(back.widths['1']).toBe(220);
  });
});
