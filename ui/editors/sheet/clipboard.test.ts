// @vitest-environment jsdom
// The clipboard forms: tab-separated text both ways (quotes, line ends, a
// final line break), an HTML table both ways (escapes, line breaks, spans),
// and pasted HTML read where none of the page's code runs for it.
import { describe, expect, it } from 'vitest';
import { htmlToRows, rowsToHtml, rowsToTsv, tsvToRows } from './clipboard';

describe('tab-separated text', () => {
  it('writes cells with tabs, line feeds or quotes inside quotes', () => {
    expect(rowsToTsv([['a', 'b\tc', ''], ['sagde "hej"', 'to\nlinjer'], ['', '']])).toBe('a\t"b\tc"\n"sagde ""hej"""\t"to\nlinjer"');
  });

  it.each([
    ['CR LF line ends and a final line break', 'a\tb\r\nc\td\r\n', [['a', 'b'], ['c', 'd']]],
    ['a doubled quote inside quotes', '"sagde ""hej"""\tx', [['sagde "hej"', 'x']]],
    ['a quoted line feed and tab', '"a\nb\tc"\td', [['a\nb\tc', 'd']]],
    ['text after the closing quote', '"a"b\tc', [['ab', 'c']]],
    ['a quote inside a cell', 'a"b', [['a"b']]],
    ['lone CR line ends', 'a\rb', [['a'], ['b']]],
    ['nothing', '', [['']]],
    ['an empty row in the middle', 'a\n\nb', [['a'], [''], ['b']]],
  ])('reads %s', (_case, text, rows) => {
    expect(tsvToRows(text)).toEqual(rows);
  });

  it('reads back what it wrote', () => {
    const rows = [['1,5', '"x"', 'a\tb'], ['', 'ny\nlinje']];
    expect(tsvToRows(rowsToTsv(rows))).toEqual(rows);
  });
});

describe('HTML tables', () => {
  it('writes one plain cell per input, escaped, with line breaks', () => {
    expect(rowsToHtml([['a<b>', 'x & y'], ['to\nlinjer'], ['']])).toBe('<table><tr><td>a&lt;b&gt;</td><td>x &amp; y</td></tr><tr><td>to<br>linjer</td></tr></table>');
  });

  it('reads the first table: header cells, line breaks, spaces and spans', () => {
    const html =
      '<p>før</p><table><thead><tr><th>Navn</th><th colspan="3">Tal</th><td>x</td></tr></thead>' +
      '<tbody><tr><td> to<br>linjer </td><td>1&nbsp;000</td></tr></tbody></table><table><tr><td>anden</td></tr></table>';
    expect(htmlToRows(html)).toEqual([['Navn', 'Tal', '', '', 'x'], ['to\nlinjer', '1 000']]);
  });

  it('reads back what it wrote', () => {
    const rows = [['a<b>', 'x & y'], ['to\nlinjer', '']];
    expect(htmlToRows(rowsToHtml(rows))).toEqual([['a<b>', 'x & y'], ['to\nlinjer']]);
  });

  it('reads the HTML in an inert document: no page code runs for what it holds', () => {
    // An element the page defines is built (its code run) only in a live document.
    let built = 0;
    customElements.define('paste-probe', class extends HTMLElement {
      constructor() {
        super();
        built += 1;
      }
    });
    expect(htmlToRows('<table><tr><td><paste-probe>x</paste-probe></td></tr></table>')).toEqual([['x']]);
    expect(built).toBe(0);
  });

  it.each([
    ['no table', '<p>tekst</p>'],
    ['a table without rows', '<table></table>'],
    ['no text', ''],
  ])('gives nothing for %s', (_case, html) => {
    expect(htmlToRows(html)).toBeUndefined();
  });

});
