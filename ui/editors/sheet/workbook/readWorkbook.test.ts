// The workbook reader on small hand-written parts, for what no program at
// hand writes: shared formulas, namespace prefixes, inline strings, phonetic
// runs, cells without references, cells beyond the limits, the fallback to
// the worksheet parts when the workbook lists none. Workbooks written by a
// real spreadsheet program are read in the import's own tests.

import { describe, expect, it } from 'vitest';
import { readWorkbook, textInput, type WorkbookParts } from './readWorkbook';

const NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"';
const noPause = async () => {};

function parts(files: Record<string, string>): WorkbookParts {
  return { names: Object.keys(files), text: (name) => files[name] ?? null };
}

function workbook(sheets: Array<[name: string, attrs?: string]>, extra = ''): Record<string, string> {
  return {
    'xl/workbook.xml': `<workbook ${NS}>${extra}<sheets>${sheets
      .map(([name, attrs = ''], at) => `<sheet name="${name}" sheetId="${at + 1}" r:id="rId${at + 1}" ${attrs}/>`)
      .join('')}</sheets></workbook>`,
    'xl/_rels/workbook.xml.rels': `<Relationships>${sheets
      .map((_, at) => `<Relationship Id="rId${at + 1}" Target="${at % 2 ? '/xl/' : ''}worksheets/sheet${at + 1}.xml"/>`)
      .join('')}</Relationships>`,
  };
}

const sheetXml = (data: string, cols = '') => `<worksheet ${NS}>${cols}<sheetData>${data}</sheetData></worksheet>`;

const STYLES = `<styleSheet><numFmts count="1"><numFmt numFmtId="164" formatCode="0.0%"/></numFmts>
<fonts><font><sz val="11"/></font><font><b/><sz val="11"/></font></fonts>
<cellXfs><xf numFmtId="0" fontId="0"/><xf numFmtId="14" fontId="0"/><xf numFmtId="164" fontId="1"><alignment horizontal="center"/></xf><xf numFmtId="0" fontId="0"><alignment horizontal="general"/></xf></cellXfs></styleSheet>`;

describe('readWorkbook', () => {
  it('reads the values and inputs of each kind of cell', async () => {
    const files = {
      ...workbook([['Ark']]),
      'xl/styles.xml': STYLES,
      'xl/sharedStrings.xml': '<sst><si><t>007</t></si><si><t>=ikke formel</t></si><si><r><t>Ord</t></r><rPh><t>x</t></rPh></si></sst>',
      'xl/worksheets/sheet1.xml': sheetXml(
        `<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>3.25</v></c><c r="C1"><v>1E-7</v></c><c r="D1" s="1"><v>45292</v></c><c r="E1" t="b"><v>1</v></c></row>
         <row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="e"><v>#N/A</v></c><c r="C2" t="inlineStr"><is><t>SAND</t></is></c><c r="D2" t="str"><v>fri &amp; glad</v></c><c r="E2" t="s"><v>2</v></c></row>
         <row r="3"><c r="A3" s="2"><v>0.125</v></c><c r="B3" s="3"/><c r="C3" s="2"/></row>`,
      ),
    };
    const { sheets } = await readWorkbook(parts(files), noPause);
    expect(sheets).toHaveLength(1);
    expect(sheets[0].sheet.rows).toEqual([
      ["'007", '3,25', '1e-7', '01-01-2024', 'SAND'],
      ["'=ikke formel", "'#N/A", "'SAND", 'fri & glad', 'Ord'],
      ['0,125'],
    ]);
    expect(sheets[0].sheet.fmt).toEqual({ '2:0': { num: 'percent', dec: 1, bold: true, align: 'center' } });
  });

  it('keeps formulas that compute the stored value, moves shared ones and refuses other sheets', async () => {
    const files = {
      ...workbook([['Ark']]),
      'xl/worksheets/sheet1.xml': sheetXml(
        `<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="shared" ref="B1:B3" si="0">A1*2</f><v>2</v></c><c r="C1"><f>_xlfn.CONCAT("a!",A1)</f><v>a!1</v></c><c r="D1"><f>Ark2!A1</f><v>7</v></c></row>
         <row r="2"><c r="A2"><v>2</v></c><c r="B2"><f t="shared" si="0"/><v>4</v></c><c r="C2"><f t="array" ref="C2">A2*3</f><v>6</v></c><c r="D2"><f t="shared" si="9"/><v>8</v></c></row>
         <row r="3"><c r="A3"><v>3</v></c><c r="B3"><f t="shared" si="0"/><v>6</v></c><c r="C3"><f>AVERAGE(A1:A3)</f><v>2</v></c><c r="D3"><f>A3+1</f><v>100</v></c></row>`,
      ),
    };
    const { sheets } = await readWorkbook(parts(files), noPause);
    expect(sheets[0].sheet.rows).toEqual([
      ['1', '=A1*2', '=CONCAT("a!",A1)', '7'],
      ['2', '=A2*2', '6', '8'],
      ['3', '=A3*2', '=AVERAGE(A1:A3)', '100'],
    ]);
  });

  it('reads prefixed elements, cells and rows without references', async () => {
    const files = {
      ...workbook([['Ark']]),
      'xl/worksheets/sheet1.xml': `<x:worksheet><x:sheetData><x:row><x:c><x:v>1</x:v></x:c><x:c><x:v>2</x:v></x:c></x:row><x:row r="3"><x:c r="B3"><x:v>3</x:v></x:c><x:c><x:v>4</x:v></x:c></x:row><x:row><x:c><x:v>5</x:v></x:c></x:row></x:sheetData></x:worksheet>`,
    };
    const { sheets } = await readWorkbook(parts(files), noPause);
    expect(sheets[0].sheet.rows).toEqual([['1', '2'], [], ['', '3', '4'], ['5']]);
  });

  it('counts the cells beyond row 5.000 and column GR instead of taking them', async () => {
    const files = {
      ...workbook([['Ark']]),
      'xl/worksheets/sheet1.xml': sheetXml(
        `<row r="1"><c r="GR1"><v>1</v></c><c r="GS1"><v>2</v></c><c r="GT1" s="1"/></row><row r="5000"><c r="A5000"><v>3</v></c></row><row r="5001"><c r="A5001"><v>4</v></c><c r="B5001"><v>5</v></c></row><row r="6000"><c r="A6000"><v>6</v></c></row>`,
      ),
    };
    const { sheets, cellsOutside } = await readWorkbook(parts(files), noPause);
    expect(cellsOutside).toBe(4);
    expect(sheets[0].sheet.rows.length).toBe(5000);
    expect(sheets[0].sheet.rows[0][199]).toBe('1');
    expect(sheets[0].sheet.rows[0].length).toBe(200);
  });

  it('gives widths in pixels within 40-400 up to the last used column, hidden columns left out', async () => {
    const cols = '<cols><col min="1" max="1" width="20"/><col min="2" max="2" width="100"/><col min="3" max="3" width="1" hidden="true"/><col min="4" max="9" width="2"/></cols>';
    const files = { ...workbook([['Ark']]), 'xl/worksheets/sheet1.xml': sheetXml('<row r="1"><c r="E1"><v>1</v></c></row>', cols) };
    const { sheets } = await readWorkbook(parts(files), noPause);
    expect(sheets[0].sheet.widths).toEqual({ 0: 145, 1: 400, 3: 40, 4: 40 });
  });

  it('takes the visible sheets with content in order, named and trimmed', async () => {
    const one = sheetXml('<row r="1"><c r="A1"><v>1</v></c></row>');
    const files = {
      ...workbook([['Budget'], ['Skjult', 'state="hidden"'], ['Tom'], ['  '], ['Meget', 'state="veryHidden"']]),
      'xl/worksheets/sheet1.xml': one,
      'xl/worksheets/sheet2.xml': one,
      'xl/worksheets/sheet3.xml': sheetXml('<row r="1"><c r="A1" s="0"/></row>'),
      'xl/worksheets/sheet4.xml': one,
      'xl/worksheets/sheet5.xml': one,
    };
    const { sheets } = await readWorkbook(parts(files), noPause);
    expect(sheets.map((s) => s.name)).toEqual(['Budget', 'Ark3']);
  });

  it('falls back to the worksheet parts in the order of their numbers when the workbook names none', async () => {
    const cell = (n: number) => sheetXml(`<row r="1"><c r="A1"><v>${n}</v></c></row>`);
    const files = { 'xl/worksheets/sheet10.xml': cell(10), 'xl/worksheets/sheet2.xml': cell(2), 'xl/worksheets/sheet1.xml': cell(1) };
    const { sheets } = await readWorkbook(parts(files), noPause);
    expect(sheets.map((s) => [s.name, s.sheet.rows[0][0]])).toEqual([['Ark1', '1'], ['Ark2', '2'], ['Ark3', '10']]);
  });

  it('honours the 1904 date system', async () => {
    const files = {
      ...workbook([['Ark']], '<workbookPr date1904="1"/>'),
      'xl/styles.xml': STYLES,
      'xl/worksheets/sheet1.xml': sheetXml('<row r="1"><c r="A1" s="1"><v>43830</v></c><c r="B1" s="1"><f>A1+1</f><v>43831</v></c></row>'),
    };
    const { sheets } = await readWorkbook(parts(files), noPause);
    expect(sheets[0].sheet.rows).toEqual([['01-01-2024', '02-01-2024']]);
  });

  it('refuses an archive that holds no workbook at all', async () => {
    await expect(readWorkbook(parts({ 'word/document.xml': '<w:document/>' }), noPause)).rejects.toThrow();
  });

  it('pauses between rows, so a long sheet leaves the window room', async () => {
    let pauses = 0;
    const data = Array.from({ length: 50 }, (_, r) => `<row r="${r + 1}"><c r="A${r + 1}"><v>${r}</v></c></row>`).join('');
    await readWorkbook(parts({ ...workbook([['Ark']]), 'xl/worksheets/sheet1.xml': sheetXml(data) }), async () => void pauses++);
    expect(pauses).toBeGreaterThanOrEqual(50);
  });
});

describe('textInput', () => {
  it.each([
    ['', ''],
    ['Hej', 'Hej'],
    ['007', "'007"],
    ['3,5', "'3,5"],
    ['12%', "'12%"],
    ['falsk', "'falsk"],
    ['=1+1', "'=1+1"],
    ["'citat", "''citat"],
  ])('%s becomes %s', (text, input) => {
    expect(textInput(text)).toBe(input);
  });
});
