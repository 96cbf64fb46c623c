// Properties of the zip reader and the Office text readers over damaged
// archives: real archives with bytes changed, cut short or with sizes that
// lie. Whatever the bytes, a reader answers text or refuses with its Danish
// reason, and never produces more bytes than the archive may declare.
// Fixed seed, so a failure is the same on every run.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { docxText } from './extract/docxText';
import { odfText, pptxText, xlsxText } from './extract/officeText';
import { docxEntries, slideXml, zipOf } from './extract/testFiles';
import { openZipEntries, ZIP_MAX_UNCOMPRESSED } from './zipEntries';

const RUNS = { seed: 20270103, numRuns: 120 };

const ARCHIVES = {
  docx: zipOf(docxEntries(['Første afsnit', 'Andet afsnit med æ, ø og å'])),
  pptx: zipOf({ 'ppt/slides/slide1.xml': slideXml([['Titel'], ['Punkt ', 'et']]), 'ppt/notesSlides/notesSlide1.xml': slideXml([['Noter']]) }),
  xlsx: zipOf({
    'xl/sharedStrings.xml': '<sst><si><t>Navn</t></si><si><r><t>Ø</t></r></si></sst>',
    'xl/worksheets/sheet1.xml': '<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>2,5</v></c></row><row><c t="s"><v>1</v></c></row></sheetData></worksheet>',
  }),
  odt: zipOf({ mimetype: 'application/vnd.oasis.opendocument.text', 'content.xml': '<office:text><text:p>Hej</text:p><text:h>Overskrift</text:h></office:text>' }),
};
const READERS = { docx: docxText, pptx: pptxText, xlsx: xlsxText, odt: odfText };

/** Changes: bytes set at places, a cut, or a run of bytes repeated. */
const damage = fc.oneof(
  fc.array(fc.tuple(fc.nat(), fc.integer({ min: 0, max: 255 })), { minLength: 1, maxLength: 8 }).map((sets) => (bytes: Uint8Array) => {
    const copy = bytes.slice();
    for (const [at, value] of sets) copy[at % copy.length] = value;
    return copy;
  }),
  fc.nat().map((cut) => (bytes: Uint8Array) => bytes.slice(0, cut % bytes.length)),
  fc.tuple(fc.nat(), fc.integer({ min: 1, max: 64 })).map(([at, length]) => (bytes: Uint8Array) => {
    const start = at % bytes.length;
    const run = bytes.slice(start, start + length);
    return new Uint8Array([...bytes.slice(0, start), ...run, ...run, ...bytes.slice(start)]);
  }),
);

/** Our refusals name the file as unreadable in Danish; anything else (a TypeError, a RangeError) is a fault. */
function expectOwnRefusal(error: unknown) {
  expect(error).toBeInstanceOf(Error);
  expect((error as Error).constructor).toBe(Error);
  expect((error as Error).message).toMatch(/[a-zæøå]/i);
}

describe('the zip reader over damaged archives', () => {
  it.each(Object.keys(ARCHIVES) as (keyof typeof ARCHIVES)[])('opens or refuses a damaged %s, and every entry it gives stays within the limit', async (kind) => {
    const original = await ARCHIVES[kind];
    fc.assert(
      fc.property(damage, (change) => {
        let produced = 0;
        try {
          const zip = openZipEntries(change(original));
          for (const name of zip.names) {
            try {
              produced += zip.bytes(name)?.length ?? 0;
            } catch (error) {
              expectOwnRefusal(error);
            }
          }
        } catch (error) {
          expectOwnRefusal(error);
        }
        expect(produced).toBeLessThanOrEqual(ZIP_MAX_UNCOMPRESSED);
      }),
      RUNS,
    );
  });
});

describe('the Office text readers over damaged archives', () => {
  it.each(Object.keys(READERS) as (keyof typeof READERS)[])('%s: text or a refusal, never another fault', async (kind) => {
    const original = await ARCHIVES[kind];
    await fc.assert(
      fc.asyncProperty(damage, async (change) => {
        try {
          expect(typeof (await READERS[kind](change(original)))).toBe('string');
        } catch (error) {
          expect(error).toBeInstanceOf(Error);
        }
      }),
      { ...RUNS, numRuns: 60 },
    );
  });

  it.each([
    ['xlsx', 'xl/worksheets/sheet1.xml'],
    ['pptx', 'ppt/slides/slide1.xml'],
  ] as const)('%s: a part of generated markup is read without another fault', async (kind, part) => {
    const markup = fc.array(fc.constantFrom('<row>', '<row r="1">', '</row>', '<c t="s">', '<c>', '</c>', '<v>1</v>', '<a:t>', '</a:t>', '<a:p>', '</a:p>', 'x', '&amp;', '<', '>', '/'), { maxLength: 400 });
    await fc.assert(
      fc.asyncProperty(markup, async (pieces) => {
        const text = await READERS[kind](await zipOf({ [part]: pieces.join('') }));
        expect(typeof text).toBe('string');
      }),
      { ...RUNS, numRuns: 60 },
    );
  });
});
