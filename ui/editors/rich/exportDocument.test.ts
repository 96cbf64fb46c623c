// Stored rich text to the export document: block kinds, marks and safe
// links, citations and the reference list from the library, pictures
// (collected in order, also nested), titles.

import { describe, expect, it } from 'vitest';
import { collectImages } from '../../export/exportDocument';
import type { SourceRow } from '../../data/sources';
import { toExportDocument } from './exportDocument';

function source(id: string, authors: string, year: string, title: string): SourceRow {
  return {
    id, kind: 'book', title, authors, year, publisher: 'Gyldendal', container: '', url: '', pages: '',
    accessed: null, note: '', created_at: '', updated_at: '',
  };
}

const LIBRARY = [source('s1', 'Larsen, Bo', '2019', 'Planter'), source('s2', 'Hansen, Anna; Larsen, Bo', '2020', 'Cellen'), source('s3', 'Aagaard, Ib', '2001', 'Ikke citeret')];
const doc = (...content: unknown[]) => JSON.stringify({ type: 'doc', content });
const para = (...content: unknown[]) => ({ type: 'paragraph', content });
const text = (value: string, ...marks: unknown[]) => ({ type: 'text', text: value, ...(marks.length ? { marks } : {}) });
const cite = (id: string, label = '') => ({ type: 'citation', attrs: { source: id, page: '', label } });
const exported = (json: string) => toExportDocument(json, { title: ' Noter ', subtitle: 'Bio', sources: LIBRARY }).blocks;

describe('blocks', () => {
  it('maps each node kind to its block, wrappers giving their content in place', () => {
    expect(
      exported(
        doc(
          { type: 'heading', attrs: { level: 7 }, content: [text('H')] },
          { type: 'heading', attrs: {}, content: [text('I')] },
          { type: 'taskList', content: [{ type: 'taskItem', attrs: { checked: true }, content: [para(text('gjort'))] }] },
          { type: 'orderedList', attrs: { start: 3 }, content: [{ type: 'listItem', content: [para(text('en'))] }] },
          { type: 'blockquote', content: [para(text('q'))] },
          { type: 'codeBlock', content: [text('a\n'), text('b')] },
          { type: 'horizontalRule' },
          { type: 'image', attrs: { src: 'https://x/y.png', alt: 'web' } },
          { type: 'image', attrs: { attachment: 'a1', alt: 'foto.jpg' } },
          { type: 'mathCalc', attrs: { expr: '2+3', result: '= 5', ok: true } },
          { type: 'mathCalc', attrs: { expr: '', result: '', ok: true } },
          { type: 'unknownWrapper', content: [para(text('inde'))] },
        ),
      ),
    ).toEqual([
      { t: 'h', level: 3, runs: [{ text: 'H' }] },
      { t: 'h', level: 1, runs: [{ text: 'I' }] },
      { t: 'list', ordered: false, items: [{ checked: true, blocks: [{ t: 'p', runs: [{ text: 'gjort' }] }] }] },
      { t: 'list', ordered: true, items: [{ blocks: [{ t: 'p', runs: [{ text: 'en' }] }] }] },
      { t: 'quote', blocks: [{ t: 'p', runs: [{ text: 'q' }] }] },
      { t: 'code', text: 'a\nb' },
      { t: 'hr' },
      { t: 'image', attachment: 'a1', alt: 'foto.jpg' },
      { t: 'p', runs: [{ text: '2+3 = 5' }] },
      { t: 'p', runs: [{ text: 'inde' }] },
    ]);
  });

  it('keeps marks, links only to web and mail addresses, note links as their label', () => {
    const link = (href: string) => ({ type: 'link', attrs: { href } });
    expect(
      exported(
        doc(
          para(
            text('fed', { type: 'bold' }, { type: 'italic' }),
            { type: 'hardBreak' },
            text('web', link('HTTPS://example.org')),
            text('mail', link('mailto:a@b.dk')),
            text('lokal', link('noter/andet')),
            text('js', link('javascript:alert(1)')),
            { type: 'noteLink', attrs: { note: 'n1', label: 'Ide' } },
          ),
        ),
      ),
    ).toEqual([
      {
        t: 'p',
        runs: [
          { text: 'fed', bold: true, italic: true },
          { text: '\n' },
          { text: 'web', link: 'HTTPS://example.org' },
          { text: 'mail', link: 'mailto:a@b.dk' },
          { text: 'lokal' },
          { text: 'js' },
          { text: 'Ide' },
        ],
      },
    ]);
  });
});

describe('citations and the reference list', () => {
  it('lists the cited sources sorted; a deleted source prints its label and is not listed', () => {
    const blocks = exported(doc(para(cite('s2'), text(' og '), cite('s1'), cite('gone', '(Borte, 1999)'), cite('s2')), { type: 'bibliography' }));
    expect(blocks[0]).toEqual({
      t: 'p',
      runs: [{ text: '(Hansen & Larsen, 2020)' }, { text: ' og ' }, { text: '(Larsen, 2019)' }, { text: '(Borte, 1999)' }, { text: '(Hansen & Larsen, 2020)' }],
    });
    expect(blocks[1]).toEqual({ t: 'h', level: 2, runs: [{ text: 'Litteraturliste' }] });
    expect(blocks[2]).toEqual({
      t: 'bibliography',
      entries: [
        [{ text: 'Hansen, A., & Larsen, B. (2020). ' }, { text: 'Cellen.', italic: true }, { text: ' Gyldendal.' }],
        [{ text: 'Larsen, B. (2019). ' }, { text: 'Planter.', italic: true }, { text: ' Gyldendal.' }],
      ],
    });
  });

  it('a citation without source or label reads "(kilde)"', () => {
    expect(exported(doc(para(cite(''))))).toEqual([{ t: 'p', runs: [{ text: '(kilde)' }] }]);
  });
});

describe('the document', () => {
  it('trims the title, names an empty one, and reads blank content as empty', () => {
    expect(toExportDocument('', { title: '  ', subtitle: '', sources: [] })).toEqual({ title: 'Uden titel', subtitle: '', blocks: [{ t: 'p', runs: [] }] });
    expect(toExportDocument(doc(para(text('x'))), { title: ' Noter ', subtitle: 'Bio', sources: [] }).title).toBe('Noter');
  });

  it('fails on content that is not JSON', () => {
    expect(() => toExportDocument('{nope', { title: 'x', subtitle: '', sources: [] })).toThrow(SyntaxError);
  });
});

describe('collectImages', () => {
  it('finds every picture once, in lists, quotes and cells too, in order', () => {
    const image = (id: string) => ({ type: 'image', attrs: { attachment: id, alt: '' } });
    const blocks = exported(
      doc(
        { type: 'bulletList', content: [{ type: 'listItem', content: [para(text('a')), image('b')] }] },
        image('a'),
        { type: 'blockquote', content: [image('c')] },
        { type: 'table', content: [{ type: 'tableRow', content: [{ type: 'tableCell', content: [image('d'), image('a')] }] }] },
        image('b'),
      ),
    );
    expect(collectImages(blocks)).toEqual(['b', 'a', 'c', 'd']);
  });
});
