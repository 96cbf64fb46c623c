// CSV bytes: ";" between cells, CR LF between rows, values in Danish notation
// under their formats, quoting, and texts that would run as formulas.
import { describe, expect, it } from 'vitest';
import { sheetToCsv } from './csv';

describe('sheetToCsv', () => {
  it('writes values, never formulas, under their formats', () => {
    const rows = [
      ['Navn', '0,125', '1234,5', '1234,5', '=1/4', ''],
      ["'=1+1", '-5', "'-5", '=1/0', 'a;b', 'sagde "hej"'],
      ['linje\nto', '@x', '+1', 'SAND', '', ''],
      ['', '', ''],
    ];
    const fmt = { '0:1': { num: 'percent' as const, dec: 1 }, '0:2': { num: 'currency' as const }, '0:3': { num: 'number' as const, dec: 0 }, '0:4': { dec: 3 } };
    expect(sheetToCsv(rows, fmt)).toBe(
      'Navn;12,5 %;1234,50;1235;0,250\r\n' + "'=1+1;-5;'-5;#DIV/0!;\"a;b\";\"sagde \"\"hej\"\"\"\r\n" + '"linje\nto";\'@x;1;SAND',
    );
  });

  it('writes an empty sheet as no text', () => {
    expect(sheetToCsv([])).toBe('');
  });
});
