// @vitest-environment jsdom
// Every public function of the sheet engine over junk: wrong types, huge and
// odd numbers, deep nesting, stray characters and hostile stored content.
// None may throw; the ones that answer with text answer with text.
import { describe, expect, it } from 'vitest';
import { alignFor, formatGeneral, formatValue } from './cellFormat';
import { cellLiteral, cellName, columnIndex, columnName, isFormula, parseNumber, parseRange } from './cells';
import { htmlToRows, rowsToHtml, rowsToTsv, tsvToRows } from './clipboard';
import { commitInput } from './commitInput';
import { computeSheet, computeSheetAfresh } from './computeSheet';
import { sheetToCsv } from './csv';
import { parseFormula } from './formula/parser';
import { shiftForInsert, shiftReferences } from './references';
import { parseSheet, resizeSheet, serializeSheet, sheetText, trimRows } from './sheetContent';

const JUNK: unknown[] = [
  undefined, null, true, 0, -1, 1.5, NaN, Infinity, -Infinity, 1e308, -0, {}, [], [[]], [null], 'x', '',
  '=', '==', '=(', '=)', '=((((', '=))))', '=1+', '=+', '=-', '=%', '=:', '=A1:', '=:A1', '=$', '=$$A1', '=A$', '=#', '=#REF',
  '=#REF!:#REF!', '="', '=""""', '=√', '=√√', '=√(', '=π√', '=²', '=⁻', '=x', '=1x', '=x1', '=SUM(', '=SUM(;;)', '=SUM(,)',
  '=HVIS(', '=HVIS(;)', '=A99999999999999999999', '=ZZZZ1', '=A1:ZZZ99999999', '=1e999', '=1e-999', '=.', '=..1', '=1..2',
  '=1,2,3', '=1;2', `=${'('.repeat(50000)}`, `=${'-'.repeat(50000)}1`, `=${'√'.repeat(50000)}1`, `=${'1+'.repeat(30000)}1`,
  '=\u0000', '=\ud800', '=AFRUND(1;1e308)', '=REST(1e308;1e-308)', '=LOG(1;0)', '=POTENS(0;-1)', '=TÆL.HVIS(A1:A2;"*****?")',
  '{"rows":[[{"toString":1}]]}', '{"rows":[], "fmt": {"__proto__": {"bold": true}}, "imagePos": {"__proto__": {"x":1,"y":1,"w":1}}}',
  '{"rows":[["=A2"],["=A1"]],"fmt":{"0:0":{"dec":-1,"num":"percent"}},"charts":[{"range":"A1:ZZZ1"}]}',
  "'", "'=1", '1.234,5', '1e', '%', ' kr.', '\t', '\n', '"', '<table><tr><td colspan="99999">x</td></tr></table>',
  '<table><tr><td>' + '<b>'.repeat(3000) + '</td></tr></table>',
];
const ROWS_JUNK: unknown[] = [...JUNK, [['=A1', 5, null]], [null, 'x', [undefined, {}]], [JUNK.filter((j) => typeof j === 'string')]];

describe('no public function throws on junk', () => {
  it.each(JUNK.map((junk, i) => [i, junk]))('junk %d', (_i, junk) => {
    const j = junk as never;
    expect(() => {
      parseNumber(j);
      cellLiteral(j);
      isFormula(j);
      columnName(j);
      columnIndex(j);
      cellName(j, j);
      parseRange(j);
      expect(typeof formatGeneral(j)).toBe('string');
      expect(typeof formatValue(j, j)).toBe('string');
      expect(typeof formatValue(1234.5, { num: 'percent', dec: j })).toBe('string');
      alignFor(j);
      expect(typeof shiftReferences(j, 1, 1)).toBe('string');
      expect(typeof shiftReferences('=A1', j, j)).toBe('string');
      expect(typeof shiftForInsert(j, 'row', 0, -1)).toBe('string');
      expect(typeof shiftForInsert('=A1:B2', j, j, j)).toBe('string');
      parseFormula(j);
      expect(typeof commitInput(j)).toBe('string');
      tsvToRows(j);
      htmlToRows(j);
      const sheet = parseSheet(j);
      serializeSheet(sheet);
      resizeSheet(sheet, 'col', 0, -1);
      resizeSheet(sheet, j, j, j);
    }).not.toThrow();
    // jsdom takes about a second on the deeply nested table; a loaded machine
    // may take several times that, which says nothing about the engine.
  }, 60_000);

  it.each(ROWS_JUNK.map((junk, i) => [i, junk]))('rows junk %d', (_i, junk) => {
    const j = junk as never;
    expect(() => {
      computeSheet(j);
      computeSheet([[j]] as never);
      computeSheetAfresh(j);
      trimRows(j);
      sheetText(j, j);
      sheetToCsv(j, j);
      rowsToTsv(j);
      rowsToHtml(j);
      serializeSheet(j);
      resizeSheet(j, 'row', 0, 1);
    }).not.toThrow();
  });
});
