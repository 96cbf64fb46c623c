// The stored sheet: reading content of any shape, what is kept of hostile
// fields, writing it (trimmed rows, set formats, images and their positions)
// with its plain text, round trips, and inserting and deleting rows and
// columns with formulas, formats, widths and charts following.
import { describe, expect, it } from 'vitest';
import { CHART_TYPES, parseSheet, resizeSheet, serializeSheet, type Sheet, sheetText, trimRows } from './sheetContent';

const EMPTY = { rows: [], widths: {}, fmt: {}, charts: [] };
const sheetOf = (fields: Partial<Sheet>): Sheet => ({ ...EMPTY, ...fields });

describe('parseSheet', () => {
  it.each([
    ['empty content', ''],
    ['a JSON array', '[1,2]'],
    ['rows as a number', '{"rows":5}'],
    ['broken JSON', '{"rows":['],
    ['null', 'null'],
    ['not a text at all', 42],
  ])('reads %s as the empty sheet', (_case, json) => {
    expect(parseSheet(json)).toEqual(EMPTY);
  });

  it('reads rows and cells of any shape as texts', () => {
    expect(parseSheet('{"rows":[["a",7,null,true],3,[{"x":1}],[]]}').rows).toEqual([['a', '7', '', 'true'], [], ['{"x":1}'], []]);
  });

  it('keeps only clean formats, widths, charts, images and positions', () => {
    const stored = {
      rows: [['1']],
      widths: { '0': 80, '1': -5, '2': 1e9, '3': 'wide', x: 100, '99999': 100 },
      fmt: {
        '0:0': { dec: -1, bold: true, fill: 'red', align: 'middle', num: 'percent' },
        '0:1': { dec: 500, fill: '#A0b0C0', italic: 'yes' },
        '1:0': { dec: 2.6, align: 'right', num: 'money' },
        '100000:0': { bold: true },
        'a:b': { bold: true },
        '0:2': 'bold',
      },
      charts: [{ id: 7, range: 'A1:B2', title: 5, type: 'donut' }, { range: 3 }, 'chart', { id: 'k', range: 'x', title: 'T', type: 'pie' }],
      images: ['a', 3, 'b', 'd'],
      imagePos: { a: { x: 1, y: 2, w: 300 }, b: { x: 'far', y: 0, w: 10 }, c: null, d: { x: 1e300, y: -5, w: 1e9 } },
    };
    expect(parseSheet(JSON.stringify(stored))).toEqual({
      rows: [['1']],
      widths: { '0': 80, '1': 20, '2': 2000 },
      fmt: { '0:0': { dec: 0, bold: true, num: 'percent' }, '0:1': { dec: 10, fill: '#A0b0C0' }, '1:0': { dec: 3, align: 'right' } },
      charts: [
        { id: '7', range: 'A1:B2', title: '', type: 'column' },
        { id: 'k', range: 'x', title: 'T', type: 'pie' },
      ],
      images: ['a', 'b', 'd'],
      // A picture placed or sized past any reach is held within bounds: the writers lay out up to it.
      imagePos: { a: { x: 1, y: 2, w: 300 }, d: { x: 1_000_000, y: 0, w: 10_000 } },
    });
  });

  it('names the five chart types in their order', () => {
    expect(CHART_TYPES.map((t) => `${t.id} ${t.name}`)).toEqual(['column Søjle', 'bar Liggende søjle', 'line Kurve', 'pie Cirkel', 'scatter XY-punkter']);
  });
});

describe('serializeSheet', () => {
  it('writes trimmed rows, set formats and listed positions, in field order', () => {
    const rows = [['a', '', ''], [], ['', '=2*3'], ...Array.from({ length: 7 }, () => ['', ''])];
    const { json, text } = serializeSheet({
      rows,
      widths: { '4': 90 },
      fmt: { '0:0': { bold: false, fill: null }, '2:1': { bold: false, italic: true } },
      charts: [],
      images: ['img1'],
      imagePos: { img1: { x: 1, y: 2, w: 80 }, img2: { x: 0, y: 0, w: 80 } },
    });
    expect(json).toBe(
      '{"v":1,"rows":[["a"],[],["","=2*3"]],"widths":{"4":90},"fmt":{"2:1":{"bold":false,"italic":true}},' +
        '"images":["img1"],"imagePos":{"img1":{"x":1,"y":2,"w":80}}}',
    );
    expect(text).toBe('a\n6');
  });

  it('leaves out images and positions when no image is listed', () => {
    expect(serializeSheet(sheetOf({ images: [], imagePos: { a: { x: 0, y: 0, w: 1 } } })).json).toBe('{"v":1,"rows":[],"widths":{}}');
    expect(serializeSheet(sheetOf({ images: ['a'], imagePos: { b: { x: 0, y: 0, w: 1 } } })).json).toBe('{"v":1,"rows":[],"widths":{},"images":["a"]}');
  });

  it('reads back what it wrote', () => {
    const sheet: Sheet = {
      rows: [['Navn', '', '=SUM(C2:C3)'], ['x', "'0042", '1,5'], ['', '', '2']],
      widths: { '0': 120 },
      fmt: { '0:2': { num: 'currency', dec: 1, bold: true } },
      charts: [{ id: 'abc12345', range: 'A1:C3', title: 'Tal', type: 'line' }],
      images: ['p'],
      imagePos: { p: { x: 60, y: 40, w: 320 } },
    };
    const { json, text } = serializeSheet(sheet);
    expect(parseSheet(json)).toEqual(sheet);
    expect(text).toBe('Navn  3,5 kr.\nx  0042  1,5\n2');
  });

  it('writes the plain text of a row with an empty cell between', () => {
    expect(sheetText([['Navn', '', '=2*3'], ['', ''], ['', "'"]])).toBe('Navn  6');
    expect(trimRows([['a', ''], [''], []])).toEqual([['a']]);
  });
});

describe('resizeSheet', () => {
  it('deleting row 2 moves a formula up and shrinks its range', () => {
    const rows = [['1'], ['2'], ['3'], [''], ['=SUM(A1:A3)']];
    expect(resizeSheet(sheetOf({ rows }), 'row', 1, -1).rows).toEqual([['1'], ['3'], [''], ['=SUM(A1:A2)']]);
  });

  it('deleting rows 1 to 3 leaves #REF! in the formula', () => {
    const rows = [['1'], ['2'], ['3'], ['=A2']];
    expect(resizeSheet(sheetOf({ rows }), 'row', 0, -3).rows).toEqual([['=#REF!']]);
  });

  it('inserts rows only inside the stored rows', () => {
    const rows = [['1'], ['=A1']];
    expect(resizeSheet(sheetOf({ rows }), 'row', 1, 2).rows).toEqual([['1'], [], [], ['=A1']]);
    expect(resizeSheet(sheetOf({ rows }), 'row', 5, 2).rows).toEqual([['1'], ['=A1']]);
  });

  it('inserting a column before B moves cells, widths, formats and charts', () => {
    const sheet = sheetOf({
      rows: [['a', 'b', '=B1'], ['x']],
      widths: { '0': 50, '1': 90 },
      fmt: { '0:1': { bold: true }, '1:0': { italic: true } },
      charts: [{ id: 'c', range: 'B1:C4', title: '', type: 'bar' }],
    });
    expect(resizeSheet(sheet, 'col', 1, 1)).toEqual({
      rows: [['a', '', 'b', '=C1'], ['x']],
      widths: { '0': 50, '2': 90 },
      fmt: { '0:2': { bold: true }, '1:0': { italic: true } },
      charts: [{ id: 'c', range: 'C1:D4', title: '', type: 'bar' }],
    });
  });

  it('deleting columns B and C drops what lay in them', () => {
    const sheet = sheetOf({
      rows: [['a', 'b', 'c', 'd', '=SUM(A1:D1)']],
      widths: { '1': 90, '2': 80, '3': 70 },
      fmt: { '0:2': { bold: true }, '0:3': { italic: true } },
      charts: [
        { id: 'gone', range: 'B1:C4', title: '', type: 'column' },
        { id: 'kept', range: 'A1:C4', title: '', type: 'column' },
        { id: 'cut', range: '$C$1:E2', title: '', type: 'column' },
        { id: 'odd', range: 'Ark1!A1', title: '', type: 'column' },
      ],
      images: ['i'],
    });
    const after = resizeSheet(sheet, 'col', 1, -2);
    expect(after.rows).toEqual([['a', 'd', '=SUM(A1:B1)']]);
    expect(after.widths).toEqual({ '1': 70 });
    expect(after.fmt).toEqual({ '0:1': { italic: true } });
    expect(after.charts.map((c) => `${c.id} ${c.range}`)).toEqual(['kept A1:A4', 'cut B1:C2', 'odd Ark1!A1']);
    expect(after.images).toEqual(['i']);
  });

  it('changes nothing of the sheet it was given', () => {
    const sheet = sheetOf({ rows: [['1', '=A1']], fmt: { '0:1': { bold: true } } });
    const before = JSON.stringify(sheet);
    resizeSheet(sheet, 'col', 0, 1);
    resizeSheet(sheet, 'row', 0, -1);
    expect(JSON.stringify(sheet)).toBe(before);
  });
});
