// The pieces of the workbook reader on their own: XML walking (prefixes,
// phonetic runs, entities, unclosed tags), number format kinds, date serials
// in both date systems, and the check of formulas against stored values.

import { describe, expect, it } from 'vitest';
import { checkFormulas } from './checkFormulas';
import { formatKind } from './numberFormats';
import { serialDateText } from './serialDate';
import { attribute, decodeEntities, elements, runText } from './xmlScan';

describe('the XML walk', () => {
  it.each([
    ['plain', '<si><t>Hej</t></si>', 'Hej'],
    ['namespace prefix and kept spaces', '<x:si><x:t xml:space="preserve"> to </x:t></x:si>', ' to '],
    ['rich runs joined, phonetic run left out', '<si><r><t>Kø</t></r><r><t>benhavn</t></r><rPh sb="0" eb="1"><t>xx</t></rPh></si>', 'København'],
    ['an empty text element', '<si><t/></si>', ''],
    ['entities', '<si><t>&lt;b&gt; &amp;lt; &#x41;&#66; &quot;&apos;</t></si>', `<b> &lt; AB "'`],
  ])('%s', (_, xml, text) => {
    const [si] = [...elements(xml, 'si')];
    expect(runText(si.body)).toBe(text);
  });

  it('does not take an element whose name only begins with the one asked for', () => {
    expect([...elements('<font><bgColor/><b val="0"/></font>', 'b')].map((b) => attribute(b.attrs, 'val'))).toEqual(['0']);
  });

  it('stops at a start tag that is never closed instead of searching on', () => {
    expect([...elements('<si><t>a</t></si><si><t>b</t>'.concat('<si>'.repeat(1000)), 'si')].map((si) => runText(si.body))).toEqual(['a']);
  });

  it('reads attributes in either quotes and with a prefix', () => {
    const attrs = ` name="R&amp;D" r:id='rId7' state="hidden"`;
    expect([attribute(attrs, 'name'), attribute(attrs, 'id'), attribute(attrs, 'state'), attribute(attrs, 'sheetId')]).toEqual(['R&D', 'rId7', 'hidden', undefined]);
  });

  it('leaves an entity it does not know alone', () => {
    expect(decodeEntities('&nbsp; &#x110000; &amp;amp;')).toBe('&nbsp; &#x110000; &amp;');
  });
});

describe('formatKind', () => {
  it.each([
    [9, undefined, { num: 'percent', dec: 0 }],
    [10, undefined, { num: 'percent', dec: 2 }],
    [3, undefined, { num: 'number', dec: 0 }],
    [4, undefined, { num: 'number', dec: 2 }],
    [14, undefined, { num: 'date' }],
    [22, undefined, { num: 'date' }],
    [0, undefined, { num: null }],
    [164, '#,##0.00\\ "kr.";[Red]-#,##0.00\\ "kr."', { num: 'currency', dec: 2 }],
    [165, '[$€-407]\\ #,##0.0', { num: 'currency', dec: 1 }],
    [166, '0.0%', { num: 'percent', dec: 1 }],
    [167, 'dd/mm/yyyy', { num: 'date' }],
    [168, '[Red]0.000', { num: 'number', dec: 3 }],
    [169, '#,##0', { num: null }],
    [170, '"dato "0', { num: null }],
  ] as const)('id %i with code %s', (id, code, kind) => {
    expect(formatKind(id, code)).toEqual(kind);
  });
});

describe('serialDateText', () => {
  it.each([
    [45292, false, '01-01-2024'],
    [45292.5, false, '01-01-2024 12:00'],
    [0.75, false, '18:00'],
    [1, false, '01-01-1900'],
    [59, false, '28-02-1900'],
    [60, false, '29-02-1900'],
    [61, false, '01-03-1900'],
    [43830, true, '01-01-2024'],
    [0, true, '00:00'],
    [1, true, '02-01-1904'],
  ])('%d (1904 system: %s) is %s', (serial, date1904, text) => {
    expect(serialDateText(serial, date1904)).toBe(text);
  });
});

describe('checkFormulas', () => {
  it('replaces an unknown function by its value and keeps the formula that reads it', () => {
    const rows = [['2', '=VLOOKUP(2,A1:A1,1,0)', '=B1*2', '=B1+1']];
    const replaced = checkFormulas(rows, [
      { row: 0, col: 1, cached: 2, cachedInput: '2' },
      { row: 0, col: 2, cached: 4, cachedInput: '4' },
      { row: 0, col: 3, cached: 99, cachedInput: '99' },
    ]);
    expect(rows).toEqual([['2', '2', '=B1*2', '99']]);
    expect(replaced).toBe(2);
  });

  it('resolves a chain of unknown functions longer than its rounds and mismatches in a ring', () => {
    const chain = Array.from({ length: 12 }, (_, c) => (c === 0 ? '=NOPE(1)' : `=NOPE(${String.fromCharCode(64 + c)}1)`));
    const rows = [chain, ['=B2+1', '=A2+1']];
    const formulas = [
      ...chain.map((_, c) => ({ row: 0, col: c, cached: c, cachedInput: String(c) })),
      { row: 1, col: 0, cached: 5, cachedInput: '5' },
      { row: 1, col: 1, cached: 6, cachedInput: '6' },
    ];
    checkFormulas(rows, formulas);
    expect(rows).toEqual([chain.map((_, c) => String(c)), ['5', '6']]);
  });

  it.each([
    ['no stored value, a computed number', '=1+1', undefined, true],
    ['no stored value, a computed error', '=1/0', undefined, false],
    ['the same error code', '=1/0', '#DIV/0!', true],
    ['a number within rounding', '=0.1+0.2', 0.3, true],
    ['a different number', '=1+1', 3, false],
    ['a truth value', '=1<2', true, true],
    ['a text', '="a"&"b"', 'ab', true],
  ] as const)('%s', (_, formula, cached, kept) => {
    const rows = [[formula]];
    checkFormulas(rows, [{ row: 0, col: 0, cached, cachedInput: 'stored' }]);
    expect(rows[0][0]).toBe(kept ? formula : 'stored');
  });
});
