// The Word file as its parts say: document settings and styles, pictures at
// their scaled size, lists and task lines, the footer's page field; every
// part well-formed XML (xmllint), also when the text held characters XML
// cannot carry.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import JSZip from 'jszip';
import { afterAll, describe, expect, it } from 'vitest';
import type { ExportBlock, ExportDocument } from './exportDocument';
import { docToDocx, docxSafe } from './docToDocx';
import { SAMPLE_DOCUMENT, pngOf } from './exportFixture';

const folder = mkdtempSync(path.join(tmpdir(), 'tavrun-docx-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const p = (text: string): ExportBlock => ({ t: 'p', runs: [{ text }] });

async function parts(doc: ExportDocument, pictures = new Map()): Promise<Record<string, string>> {
  const zip = await JSZip.loadAsync(await docToDocx(doc, pictures));
  const out: Record<string, string> = {};
  for (const name of Object.keys(zip.files)) {
    if (/\.(xml|rels)$/.test(name)) out[name] = await zip.files[name].async('string');
  }
  return out;
}

function wellFormed(files: Record<string, string>): void {
  for (const [name, xml] of Object.entries(files)) {
    const file = path.join(folder, name.replace(/\//g, '_'));
    writeFileSync(file, xml);
    expect(() => execFileSync('xmllint', ['--noout', file], { stdio: 'pipe' }), name).not.toThrow();
  }
}

const withPicture: ExportDocument = {
  ...SAMPLE_DOCUMENT,
  blocks: [
    ...SAMPLE_DOCUMENT.blocks,
    { t: 'image', attachment: 'wide', alt: 'mikroskop.png' },
    { t: 'list', ordered: false, items: [{ checked: true, blocks: [p('gjort')] }, { checked: false, blocks: [p('mangler')] }] },
  ],
};

describe('the sample document', async () => {
  const files = await parts(withPicture, new Map([['wide', pngOf(2000, 1000)]]));
  const body = files['word/document.xml'];

  it('is made by TAVRUN, in Danish, Arial 11 pt, with the title and heading styles', () => {
    expect(files['docProps/core.xml']).toContain('<dc:creator>TAVRUN</dc:creator>');
    expect(files['docProps/core.xml']).toContain('<cp:lastModifiedBy>TAVRUN</cp:lastModifiedBy>');
    expect(files['docProps/core.xml']).toContain('<dc:title>Biologi: Celler</dc:title>');
    const styles = files['word/styles.xml'];
    expect(styles).toMatch(/<w:docDefaults>.*<w:rFonts w:ascii="Arial"[^>]*\/>.*<w:sz w:val="22"\/>.*<w:lang w:val="da-DK"\/>/s);
    // Without the rule LibreOffice reads the spacing as exact and clips every picture to one line.
    expect(styles).toMatch(/<w:docDefaults>.*<w:spacing w:line="320" w:lineRule="auto"\/>/s);
    expect(styles).toMatch(/<w:style w:type="paragraph" w:styleId="Title">.*?<w:sz w:val="48"\/>/s);
    expect(styles).toMatch(/<w:style w:type="paragraph" w:styleId="Heading1">.*?<w:name w:val="Heading 1"\/>.*?<w:sz w:val="40"\/>/s);
    expect(body).toContain('<w:pStyle w:val="Title"/>');
    expect(body).toContain('<w:pStyle w:val="Heading1"/>');
  });

  it('has margins of 1440 and a centred page number in the footer', () => {
    expect(body).toMatch(/<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/);
    const footer = Object.entries(files).find(([name]) => /^word\/footer\d*\.xml$/.test(name))![1];
    expect(footer).toContain('<w:jc w:val="center"/>');
    expect(footer).toMatch(/<w:instrText[^>]*>PAGE<\/w:instrText>/);
  });

  it('places a 2000 × 1000 px picture at 560 × 280', () => {
    expect(body).toContain('cx="5334000" cy="2667000"');
    expect(body).toContain('descr="mikroskop.png"');
  });

  it('writes task lines with their boxes and without numbering', () => {
    for (const line of ['☑ ', '☐ ']) {
      const paragraph = body.split('</w:p>').find((part) => part.includes(`>${line}<`))!;
      expect(paragraph).toBeDefined();
      expect(paragraph).not.toContain('<w:numPr>');
    }
  });

  it('keeps the link and the missing picture\'s placeholder', () => {
    expect(files['word/_rels/document.xml.rels']).toContain('Target="https://example.org/celler" TargetMode="External"');
    expect(body).toContain('[Billede: foto.jpg]');
  });

  it('is well-formed in every part', () => wellFormed(files));

  it('stores a picture once, byte for byte, however often it is shown', async () => {
    const wide = pngOf(2000, 1000);
    const doc = { ...withPicture, blocks: [...withPicture.blocks, { t: 'image' as const, attachment: 'wide', alt: 'igen' }] };
    const zip = await JSZip.loadAsync(await docToDocx(doc, new Map([['wide', wide]])));
    const media = Object.keys(zip.files).filter((name) => name.startsWith('word/media'));
    expect(media).toHaveLength(1);
    for (const name of media) expect([...(await zip.files[name].async('uint8array'))]).toEqual([...wide.bytes]);
  });
});

describe('lists', () => {
  it('restarts every ordered list at 1 and nests bullets one level down', async () => {
    const files = await parts({
      title: 'Lister',
      subtitle: '',
      blocks: [
        { t: 'list', ordered: true, items: [{ blocks: [p('a'), { t: 'list', ordered: false, items: [{ blocks: [p('inde')] }] }] }] },
        { t: 'list', ordered: true, items: [{ blocks: [p('b')] }] },
      ],
    });
    const body = files['word/document.xml'];
    const numbering = (text: string) => body.split('</w:p>').find((part) => part.includes(`>${text}<`))!.match(/<w:ilvl w:val="(\d)"\/><w:numId w:val="(\d+)"\/>/)!;
    const [, levelA, idA] = numbering('a');
    const [, levelInner] = numbering('inde');
    const [, , idB] = numbering('b');
    expect([levelA, levelInner]).toEqual(['0', '1']);
    expect(idA).not.toBe(idB);
    // Each instance restarts: its level 0 is overridden to start at 1.
    const numberingXml = files['word/numbering.xml'];
    for (const id of [idA, idB]) expect(numberingXml).toMatch(new RegExp(`<w:num w:numId="${id}"[^>]*>.*?<w:startOverride w:val="1"/>`, 's'));
    expect(numberingXml).toContain('<w:lvlText w:val="◦"/>');
    expect(numberingXml).toContain('<w:lvlText w:val="%4."/>');
  });
});

describe('characters XML cannot hold', () => {
  it.each([
    ['form feed', 'a\fb', 'ab'],
    ['NUL and bell', 'a\u0000\u0007b', 'ab'],
    ['lone high surrogate', 'a\ud83db', 'ab'],
    ['lone low surrogate', 'a\ude00b', 'ab'],
    ['U+FFFE and U+FFFF', 'a\ufffe\uffffb', 'ab'],
    ['a whole emoji stays', 'a😀b', 'a😀b'],
    ['tab and line feed stay', 'a\tb\nc', 'a\tb\nc'],
  ])('%s', (_name, text, expected) => {
    expect(docxSafe(text)).toBe(expected);
  });

  it('leave every part well-formed', async () => {
    const dirty = 'Side\f2 \ud800 og \uffff slut\u0001';
    const files = await parts({
      title: `Titel\u000b${dirty}`,
      subtitle: dirty,
      blocks: [p(dirty), { t: 'code', text: dirty }, { t: 'image', attachment: 'x', alt: dirty }],
    });
    wellFormed(files);
    expect(files['word/document.xml']).toContain('Side2  og  slut');
  });
});
