// The PDF as a reader sees it (poppler's pdfinfo, pdffonts, pdftotext): the
// title property, A4, the standard fonts only, the text made printable, a
// page number on every page; a table row taller than a page is continued on
// the next page instead of running off it.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import type { ExportDocument } from './exportDocument';
import { docToPdf } from './docToPdf';
import { SAMPLE_DOCUMENT, pngOf } from './exportFixture';

const folder = mkdtempSync(path.join(tmpdir(), 'tavrun-pdf-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

function written(doc: ExportDocument, name: string): string {
  const file = path.join(folder, name);
  writeFileSync(file, Buffer.concat(docToPdf(doc, new Map())));
  return file;
}

const run = (tool: string, ...args: string[]) => execFileSync(tool, args, { encoding: 'utf8' });
const pageTexts = (file: string) => run('pdftotext', '-layout', file, '-').split('\f').filter((page) => page.trim());

describe('the sample document', () => {
  const file = written(SAMPLE_DOCUMENT, 'sample.pdf');

  it('carries the title and A4 pages', () => {
    const info = run('pdfinfo', file);
    expect(info).toMatch(/^Title:\s+Biologi: Celler$/m);
    expect(info).toMatch(/^Page size:\s+595\.28 x 841\.89 pts \(A4\)$/m);
  });

  it('uses only Helvetica and Courier, none embedded', () => {
    const rows = run('pdffonts', file).trim().split('\n').slice(2);
    expect(rows.length).toBeGreaterThan(0);
    for (const row of rows) {
      expect(row).toMatch(/^(Helvetica|Courier)\S*\s/);
      expect(row).toMatch(/\bno\s+no\s+no\b/); // emb, sub, uni
    }
    expect(rows.some((row) => row.startsWith('Courier'))).toBe(true);
  });

  it('prints the text the fonts can show, the reference list and the placeholder', () => {
    const text = run('pdftotext', file, '-');
    for (const expected of ['x² og x^5 og a ~ b => c ?', '(Hansen & Larsen, 2020)', 'Litteraturliste', 'Hansen, A. & Larsen, B. (2020). Cellen. Gyldendal.', '[Billede: foto.jpg]', 'Organel', 'const x = 1;']) {
      expect(text).toContain(expected);
    }
  });

  it('links the linked word', () => {
    const raw = execFileSync('pdftotext', ['-raw', file, '-']).toString();
    expect(raw).toContain('her');
    const bytes = Buffer.concat(docToPdf(SAMPLE_DOCUMENT, new Map()));
    expect(bytes.toString('latin1')).toContain('https://example.org/celler');
  });
});

describe('pictures', () => {
  it('places a stored picture at its own pixel size', () => {
    const file = path.join(folder, 'picture.pdf');
    writeFileSync(file, Buffer.concat(docToPdf({ title: 'Billede', subtitle: '', blocks: [{ t: 'image', attachment: 'a', alt: 'x' }] }, new Map([['a', pngOf(400, 200)]]))));
    const rows = run('pdfimages', '-list', file).trim().split('\n').slice(2);
    expect(rows).toHaveLength(1);
    expect(rows[0]).toMatch(/^\s*1\s+0\s+image\s+400\s+200\s+rgb\b/);
    expect(run('pdftotext', file, '-')).not.toContain('[Billede');
  });

  it('puts a picture shown twice into the file once, and lets its bytes go once it is in', () => {
    const file = path.join(folder, 'twice.pdf');
    const pictures = new Map([['a', pngOf(300, 100)]]);
    const image = { t: 'image', attachment: 'a', alt: 'x' } as const;
    writeFileSync(file, Buffer.concat(docToPdf({ title: 'To gange', subtitle: '', blocks: [image, image] }, pictures)));
    // pdfimages lists each place a picture is drawn, with the object it draws.
    const objects = run('pdfimages', '-list', file).trim().split('\n').slice(2).map((row) => row.trim().split(/\s+/)[10]);
    expect(objects).toHaveLength(2);
    expect(new Set(objects).size).toBe(1);
    expect(pictures.get('a')).toMatchObject({ w: 300, h: 100, bytes: new Uint8Array(0) });
  });
});

describe('pages', () => {
  it('numbers every page at its foot', () => {
    const many: ExportDocument = {
      title: 'Lang',
      subtitle: '',
      blocks: Array.from({ length: 120 }, (_, index) => ({ t: 'p' as const, runs: [{ text: `Afsnit ${index + 1}` }] })),
    };
    const pages = pageTexts(written(many, 'many.pdf'));
    expect(pages.length).toBeGreaterThanOrEqual(3);
    pages.forEach((page, index) => expect(page.trim().split('\n').pop()!.trim()).toBe(String(index + 1)));
  });

  it('continues a table row taller than a page on the next pages', () => {
    const lines = Array.from({ length: 80 }, (_, index) => `Linje ${index + 1}`).join('\n');
    const doc: ExportDocument = {
      title: 'Tabel',
      subtitle: '',
      blocks: [{ t: 'table', rows: [[{ header: false, blocks: [{ t: 'p', runs: [{ text: lines }] }] }]] }],
    };
    const file = written(doc, 'tall-row.pdf');
    const pages = pageTexts(file);
    expect(pages.length).toBe(2);
    const text = run('pdftotext', file, '-');
    for (const n of [1, 40, 80]) expect(text).toContain(`Linje ${n}`);
    // Every line sits within the page: cropped to the area above the bottom margin, all 80 are still there.
    const cropped = run('pdftotext', '-x', '0', '-y', '0', '-W', '595', '-H', String(Math.floor(841.89 - 62 + 6)), '-r', '72', file, '-');
    for (let n = 1; n <= 80; n += 1) expect(cropped).toContain(`Linje ${n}\n`);
  });
});
