// The APA formatting: author parsing and initials, the in-text citation, the
// reference entry (its italic runs and its text), and the reference-list
// order with the bibliography text.
import { describe, expect, it } from 'vitest';
import {
  bibliographyText, initials, inTextCitation, parseAuthors, referenceRuns, referenceText, sortSources, type ApaSource,
} from './apa';

function source(fields: Partial<ApaSource>): ApaSource {
  return { kind: 'book', title: '', authors: '', year: '', publisher: '', container: '', url: '', pages: '', accessed: null, ...fields };
}

const grammar = source({ title: 'Dansk grammatik', authors: 'Hansen, Jens; Larsen, Mette', year: '2020', publisher: 'Eksempelforlaget' });
const climate = source({ kind: 'web', title: 'Klima i Danmark', url: 'https://eksempel.dk/klima', accessed: '2024-03-05' });
const twentyOne = Array.from({ length: 21 }, (_, i) => `Navn${i + 1}, A`).join('; ');

describe('parseAuthors', () => {
  it.each([
    ['Hansen, Jens; Larsen, Mette', [{ last: 'Hansen', first: 'Jens', org: false }, { last: 'Larsen', first: 'Mette', org: false }]],
    ['  Danmarks Statistik \n\n; ', [{ last: 'Danmarks Statistik', first: '', org: true }]],
    ['Hansen,\nLarsen, Mette, Jr.', [{ last: 'Hansen', first: '', org: false }, { last: 'Larsen', first: 'Mette, Jr.', org: false }]],
    ['', []],
  ])('%j', (text, expected) => {
    expect(parseAuthors(text)).toEqual(expected);
  });
});

describe('initials', () => {
  it.each([
    ['Hans-Christian Peter', 'H.-C. P.'],
    ['jens', 'J.'],
    ['Jean-', 'J.'],
    ['  Anne   marie ', 'A. M.'],
    ['-', ''],
  ])('%j gives %j', (first, expected) => {
    expect(initials(first)).toBe(expected);
  });
});

describe('inTextCitation', () => {
  it.each([
    ['two authors', grammar, undefined, '(Hansen & Larsen, 2020)'],
    ['a page range with spaces', grammar, '12 - 15', '(Hansen & Larsen, 2020, s. 12–15)'],
    ['one page', grammar, ' 12 ', '(Hansen & Larsen, 2020, s. 12)'],
    ['a blank page', grammar, '   ', '(Hansen & Larsen, 2020)'],
    ['one person', source({ authors: 'Hansen, Jens', year: ' 2019 ' }), '', '(Hansen, 2019)'],
    ['three authors', source({ authors: 'Hansen, J; Larsen, M; Berg, K', year: '2020' }), '', '(Hansen et al., 2020)'],
    ['an organisation', source({ authors: 'Danmarks Statistik', year: '2020' }), '', '(Danmarks Statistik, 2020)'],
    ['no author, no year', climate, '', '(“Klima i Danmark”, u.å.)'],
    ['no author, a 50-character title', source({ title: 'Klimaforandringer og landbruget i Danmark 1900 2000' }), '', '(“Klimaforandringer og landbruget i Danm…”, u.å.)'],
    ['no author, no title', source({}), '', '(“Uden titel”, u.å.)'],
  ])('%s', (_name, src, page, expected) => {
    expect(inTextCitation(src, page)).toBe(expected);
  });
});

describe('referenceRuns and referenceText', () => {
  it('a book by two authors: the title alone in italics', () => {
    expect(referenceRuns(grammar)).toEqual([
      { text: 'Hansen, J., & Larsen, M. (2020). ', italic: false },
      { text: 'Dansk grammatik.', italic: true },
      { text: ' Eksempelforlaget.', italic: false },
    ]);
  });

  it('an article: the journal in italics, not the title', () => {
    const article = source({
      kind: 'article', title: 'Sprog i skolen?', authors: 'Berg, Karen', year: '2018', container: 'Sprogforum', pages: '12 - 25',
    });
    expect(referenceRuns(article)).toEqual([
      { text: 'Berg, K. (2018). Sprog i skolen? ', italic: false },
      { text: 'Sprogforum', italic: true },
      { text: ', 12–25.', italic: false },
    ]);
  });

  it.each([
    ['a web page without author or year', climate, 'Klima i Danmark. (u.å.). Hentet 5. marts 2024 fra https://eksempel.dk/klima'],
    ['a web page not dated', source({ kind: 'web', title: 'Klima!', url: 'https://eksempel.dk' }), 'Klima! (u.å.). https://eksempel.dk'],
    ['an organisation with a report', source({ kind: 'report', title: 'Befolkningen', authors: 'Danmarks Statistik', year: '2020', publisher: 'Danmarks Statistik', container: 'Statistikbanken', pages: '4-9' }),
      'Danmarks Statistik. (2020). Befolkningen. Statistikbanken. Danmarks Statistik. s. 4–9.'],
    ['a publisher equal to the container is given once', source({ kind: 'other', title: 'T', authors: 'A, B', year: '1', container: 'DR', publisher: 'DR' }), 'A, B. (1). T. DR.'],
    ['a book keeps no pages', source({ title: 'Bog', authors: 'Ærø, Ib', year: '2001', pages: '3' }), 'Ærø, I. (2001). Bog.'],
    ['an author without first names', source({ title: 'Bog', authors: 'Platon,', year: '2001' }), 'Platon. (2001). Bog.'],
    ['a date that is no ISO date', source({ kind: 'web', title: 'T', url: 'u', accessed: 'i går' }), 'T. (u.å.). Hentet i går fra u'],
    ['inner white space collapsed', source({ title: 'Dansk   grammatik', authors: 'Hansen,   Jens', year: '2020' }), 'Hansen, J. (2020). Dansk grammatik.'],
    ['21 authors: 19, an ellipsis and the last', source({ title: 'T', authors: twentyOne, year: '2020' }),
      `${Array.from({ length: 19 }, (_, i) => `Navn${i + 1}, A.`).join(', ')}, … Navn21, A. (2020). T.`],
    ['3 authors: ", &" before the last', source({ title: 'T', authors: 'A, B; C, D; E, F', year: '2' }), 'A, B., C, D., & E, F. (2). T.'],
  ])('%s', (_name, src, expected) => {
    expect(referenceText(src)).toBe(expected);
  });

  it('the reference of the two-author book', () => {
    expect(referenceText(grammar)).toBe('Hansen, J., & Larsen, M. (2020). Dansk grammatik. Eksempelforlaget.');
  });
});

describe('sortSources and bibliographyText', () => {
  it('sorts the Danish way, titles standing in for missing authors, ties by year', () => {
    const sorted = sortSources([
      source({ title: 'Ø', authors: 'Ærø, Ib', year: '2001' }),
      source({ title: 'Z2', authors: 'zahle, Jo', year: '2010' }),
      source({ title: 'Z1', authors: 'Zahle, Jo', year: '2009' }),
      source({ title: 'Mellem', year: '' }),
    ]);
    expect(sorted.map((s) => s.title)).toEqual(['Mellem', 'Z1', 'Z2', 'Ø']);
  });

  it('leaves its input alone', () => {
    const list = [source({ authors: 'B, B' }), source({ authors: 'A, A' })];
    sortSources(list);
    expect(list[0].authors).toBe('B, B');
  });

  it('joins the sorted references by line breaks', () => {
    expect(bibliographyText([grammar, climate])).toBe(
      'Hansen, J., & Larsen, M. (2020). Dansk grammatik. Eksempelforlaget.\n' +
        'Klima i Danmark. (u.å.). Hentet 5. marts 2024 fra https://eksempel.dk/klima',
    );
    expect(bibliographyText([])).toBe('');
  });
});
