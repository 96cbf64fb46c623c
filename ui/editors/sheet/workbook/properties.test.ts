// Properties of the workbook reader over generated parts: workbook,
// relationships, styles, shared strings and worksheets assembled from the
// pieces real files hold, in any order and mix, with junk between. The
// reader answers sheets or refuses in Danish, never another fault, and
// every sheet it gives is one the sheet's own stored form keeps.
// Fixed seed, so a failure is the same on every run.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { parseSheet, serializeSheet, trimRows } from '../sheetContent';
import { MAX_IMPORT_COLUMNS, MAX_IMPORT_ROWS, readWorkbook } from './readWorkbook';

const RUNS = { seed: 20270103, numRuns: 150 };
const noPause = async () => {};

const markup = (pieces: string[]) => fc.array(fc.constantFrom(...pieces), { maxLength: 40 }).map((chosen) => chosen.join(''));
const attribute = fc.constantFrom('r="A1"', 'r="B2"', 'r="ZZZ9"', 'r="A99999"', 'r="-1"', 't="s"', 't="str"', 't="b"', 't="e"', 't="inlineStr"', 's="1"', 's="99"', 'x:r="C3"', '');
const cell = fc
  .tuple(attribute, attribute, fc.constantFrom('<v>1</v>', '<v>0</v>', '<v>2.5E+3</v>', '<v>x</v>', '<v>7</v>', '<f>SUM(A1:A2)</f><v>3</v>', '<f t="shared" si="0" ref="A1:A3">A1*2</f>', '<f t="shared" si="0"/>', '<is><t>Hej</t></is>', '', '<v>', '</c>'))
  .map(([a, b, body]) => `<c ${a} ${b}>${body}</c>`);
const row = fc.tuple(fc.constantFrom('r="1"', 'r="2"', 'r="5001"', '', 'r="x"', 'ht="30" customHeight="1"'), fc.array(cell, { maxLength: 4 })).map(([attrs, cells]) => `<row ${attrs}>${cells.join('')}</row>`);
const worksheet = fc
  .tuple(fc.array(row, { maxLength: 5 }), fc.constantFrom('', '<cols><col min="1" max="3" width="20"/></cols>', '<cols><col min="0" max="99999" width="-1"/></cols>'), fc.constantFrom('', '<x:sheetData>', '<sheetData/>', '<'))
  .map(([rows, cols, noise]) => `<worksheet>${cols}${noise}<sheetData>${rows.join('')}</sheetData></worksheet>`);
const workbookXml = markup(['<workbook>', '<sheets>', '<sheet name="Ark" sheetId="1" r:id="rId1"/>', '<sheet name="Skjult" state="hidden" r:id="rId2"/>', '<sheet name="&amp;&lt;" r:id="rId9"/>', '<workbookPr date1904="1"/>', '</sheets>', '</workbook>']);
const rels = markup(['<Relationships>', '<Relationship Id="rId1" Target="worksheets/sheet1.xml"/>', '<Relationship Id="rId2" Target="/xl/worksheets/sheet2.xml"/>', '<Relationship Id="rId9" Target="../../etc/passwd"/>', '</Relationships>']);
const styles = markup(['<styleSheet>', '<numFmts><numFmt numFmtId="164" formatCode="0.0%"/></numFmts>', '<fonts><font><b/></font></fonts>', '<cellXfs>', '<xf numFmtId="14"/>', '<xf numFmtId="164" fontId="0"><alignment horizontal="center"/></xf>', '</cellXfs>', '</styleSheet>']);
const shared = markup(['<sst>', '<si><t>007</t></si>', '<si><r><t>a</t></r><rPh><t>x</t></rPh></si>', '<si><t xml:space="preserve"> b </t></si>', '<si>', '</sst>']);

const parts = fc
  .record({ workbook: workbookXml, rels, styles, shared, sheet1: worksheet, sheet2: worksheet }, { requiredKeys: [] })
  .map((chosen) => {
    const files: Record<string, string> = {};
    if (chosen.workbook !== undefined) files['xl/workbook.xml'] = chosen.workbook;
    if (chosen.rels !== undefined) files['xl/_rels/workbook.xml.rels'] = chosen.rels;
    if (chosen.styles !== undefined) files['xl/styles.xml'] = chosen.styles;
    if (chosen.shared !== undefined) files['xl/sharedStrings.xml'] = chosen.shared;
    if (chosen.sheet1 !== undefined) files['xl/worksheets/sheet1.xml'] = chosen.sheet1;
    if (chosen.sheet2 !== undefined) files['xl/worksheets/sheet2.xml'] = chosen.sheet2;
    return files;
  });

describe('the workbook reader over generated parts', () => {
  it('reads cells out of many of the generated workbooks (the property below is not empty)', async () => {
    let withCells = 0;
    for (const files of fc.sample(parts, { seed: RUNS.seed, numRuns: RUNS.numRuns })) {
      const book = await readWorkbook({ names: Object.keys(files), text: (name) => files[name] ?? null }, noPause).catch(() => null);
      if (book?.sheets.some(({ sheet }) => sheet.rows.some((cells) => cells.some((c) => c !== '')))) withCells++;
    }
    expect(withCells).toBeGreaterThan(RUNS.numRuns / 5);
  });

  it('reads sheets within the limits, each kept by its stored form, or refuses in Danish', async () => {
    await fc.assert(
      fc.asyncProperty(parts, async (files) => {
        try {
          const book = await readWorkbook({ names: Object.keys(files), text: (name) => files[name] ?? null }, noPause);
          expect(book.cellsOutside).toBeGreaterThanOrEqual(0);
          for (const { name, sheet } of book.sheets) {
            expect(name.length).toBeGreaterThan(0);
            expect(sheet.rows.length).toBeLessThanOrEqual(MAX_IMPORT_ROWS);
            for (const cells of sheet.rows) expect(cells.length).toBeLessThanOrEqual(MAX_IMPORT_COLUMNS);
            expect(parseSheet(serializeSheet(sheet).json).rows).toEqual(trimRows(sheet.rows));
          }
        } catch (error) {
          expect((error as Error).constructor).toBe(Error);
          expect((error as Error).message).toMatch(/Excel|ark|læses/i);
        }
      }),
      RUNS,
    );
  });
});
