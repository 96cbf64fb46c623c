// The assignment page at a long assignment's scale, each figure beside a floor
// measured in the same run.
//
//   npx vite-node bench/assignments/assignments.bench.ts
//
// An in-memory database on the preview's engine holds 10 000 notes in the
// search index and one assignment with a 60-page main text, 8 further parts
// and 40 sources cited across them. Printed, as p50 and p95 over 60 rounds:
// - related: from a keystroke in the main text to the related panel's new
//   result, leaving out its 600 ms wait (the request's texts read from the
//   changed document, then findRelated, which first takes the saved text into
//   the index). Floor: reading the changed document's plain text and cutting
//   it into index words, the least any search on what was written must do.
// - sources: the sources tab's reload after a content save (its sources in
//   reference-list order and the citations of every own text). Floor: the
//   same two reads from the database, without looking into the texts.
// Goal: each ≤ 50 ms at p95.

import { webcrypto } from 'node:crypto';
import { Fragment, Slice } from '@tiptap/pm/model';
import initSqlJs from 'sql.js';
import { listAssignmentTexts } from '../../ui/data/assignments';
import { setDriverForTesting, type StatementPair } from '../../ui/data/driver';
import { makeEngineDriver } from '../../ui/data/engineDriver';
import { bringUpToDate } from '../../ui/data/migrations';
import { saveNoteContent } from '../../ui/data/notes';
import { ensureIndex } from '../../ui/data/search/buildIndex';
import { findRelated } from '../../ui/data/search/search';
import { tokenize } from '../../ui/data/search/tokenize';
import { listAssignmentSources } from '../../ui/data/sources';
import { textAroundCaret } from '../../ui/editors/rich/caretText';
import { documentFromContent, plainText, serializeDocument } from '../../ui/editors/rich/richDocument';
import { loadSourcesTab } from '../../ui/pages/assignments/sourcesTabData';
import { printRow, seededRandom, timed } from '../stats.mjs';

globalThis.crypto ??= webcrypto as Crypto;

const NOTES = 10_000;
const PAGES = 60;
const PARTS = 8;
const SOURCES = 40;
const ROUNDS = 60;
const GOAL_MS = 50;

const rand = seededRandom(20261231);
const pick = <T>(list: readonly T[]): T => list[Math.floor(rand() * list.length)];
const between = (low: number, high: number) => low + Math.floor(rand() * (high - low + 1));

const SYLLABLES = ['ba', 'de', 'fi', 'go', 'hu', 'ky', 'læ', 'mø', 'nå', 'pri', 'sko', 'stra', 'tel', 'vin', 'ord', 'ark', 'ul', 'em'];
const STEMS = Array.from({ length: 20_000 }, () => Array.from({ length: between(2, 4) }, () => pick(SYLLABLES)).join(''));
const STOP = ['og', 'i', 'det', 'at', 'en', 'den', 'til', 'er', 'som', 'på', 'de', 'med', 'af', 'for', 'ikke'];
function word(): string {
  if (rand() < 0.3) return pick(STOP);
  return STEMS[Math.floor(Math.exp(rand() * Math.log(STEMS.length))) - 1];
}
const words = (count: number) => Array.from({ length: count }, word).join(' ');

/** A rich text of `pages` normal pages (about 2 400 characters each), with citations of the given sources. */
function richText(pages: number, sourceIds: readonly string[]): string {
  const content: unknown[] = [];
  for (let page = 0; page < pages; page += 1) {
    content.push({ type: 'heading', attrs: { level: 2 }, content: [{ type: 'text', text: words(4) }] });
    for (let paragraph = 0; paragraph < 4; paragraph += 1) {
      const inline: unknown[] = [{ type: 'text', text: `${words(between(80, 100))} ` }];
      if (sourceIds.length > 0 && rand() < 0.5) {
        inline.push({ type: 'citation', attrs: { source: pick(sourceIds), page: String(between(1, 300)), label: '(kilde)' } });
        inline.push({ type: 'text', text: ` ${words(10)}.` });
      }
      content.push({ type: 'paragraph', content: inline });
    }
  }
  content.push({ type: 'bibliography' });
  return JSON.stringify({ type: 'doc', content });
}

async function buildData() {
  const SQL = await initSqlJs();
  const database = new SQL.Database();
  const driver = makeEngineDriver(database);
  // As every open does: the schema and the list indexes the reads rely on.
  await bringUpToDate(driver);
  setDriverForTesting(driver);
  const now = '2026-12-01T00:00:00.000Z';
  const statements: StatementPair[] = [];
  const flush = async () => void (await driver.batch(statements.splice(0)));
  statements.push(['INSERT INTO education (id, name, created_at, updated_at) VALUES (?, ?, ?, ?)', ['e', 'STX', now, now]]);
  statements.push(['INSERT INTO school_year (id, education_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?)', ['y', 'e', '3.G', now, now]]);
  const subjects = ['Dansk', 'Historie', 'Musik', 'Biologi', 'Samfundsfag', 'Engelsk'].map((name, i) => {
    statements.push(['INSERT INTO subject (id, school_year_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?)', [`s${i}`, 'y', name, now, now]]);
    return `s${i}`;
  });
  for (let i = 0; i < NOTES; i += 1) {
    statements.push([
      'INSERT INTO note (id, subject_id, kind, title, content_text, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)',
      [`n${i}`, pick(subjects), 'note', words(between(1, 4)), words(between(200, 1500)), now, now],
    ]);
    if (statements.length >= 500) await flush();
  }
  statements.push([
    `INSERT INTO assignment (id, subject_id, title, description, status, created_at, updated_at)
      VALUES ('a', 's0', 'Musikkens historie', ?, 'active', ?, ?)`,
    [words(40), now, now],
  ]);
  const sourceIds = Array.from({ length: SOURCES }, (_, i) => `src${i}`);
  for (const [i, id] of sourceIds.entries()) {
    statements.push([
      `INSERT INTO source (id, kind, title, authors, year, publisher, container, url, pages, accessed, note, created_at, updated_at)
        VALUES (?, 'book', ?, ?, ?, 'Forlag', '', '', '', NULL, '', ?, ?)`,
      [id, words(5), `${pick(STEMS)}, ${pick(STEMS)}; ${pick(STEMS)}, ${pick(STEMS)}`, String(1990 + (i % 30)), now, now],
    ]);
    statements.push(['INSERT INTO assignment_source (assignment_id, source_id, created_at) VALUES (?, ?, ?)', ['a', id, now]]);
  }
  const mainJson = richText(PAGES, sourceIds);
  statements.push([
    'INSERT INTO note (id, subject_id, kind, title, content_json, content_text, assignment_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)',
    ['main', 's0', 'document', 'Musikkens historie', mainJson, plainText(documentFromContent(mainJson)), 'a', now, now],
  ]);
  statements.push(["UPDATE assignment SET main_note_id = 'main' WHERE id = 'a'", []]);
  for (let i = 0; i < PARTS; i += 1) {
    const json = richText(2, sourceIds.slice(i * 5, i * 5 + 5));
    statements.push([
      'INSERT INTO note (id, subject_id, kind, title, content_json, content_text, assignment_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)',
      [`part${i}`, 's0', i % 2 ? 'note' : 'document', words(2), json, plainText(documentFromContent(json)), 'a', now, now],
    ]);
  }
  await flush();
  return mainJson;
}

async function main() {
  const mainJson = await buildData();
  await ensureIndex();
  let doc = documentFromContent(mainJson);
  const paragraphStarts = () => {
    const starts: number[] = [];
    doc.forEach((node, offset) => {
      if (node.type.name === 'paragraph') starts.push(offset);
    });
    return starts;
  };
  const exclude = new Set(['a', 'main', ...Array.from({ length: PARTS }, (_, i) => `part${i}`)]);
  const title = 'Musikkens historie';

  const related: number[] = [];
  const relatedFloor: number[] = [];
  const sources: number[] = [];
  const sourcesFloor: number[] = [];
  for (let round = 0; round < ROUNDS + 5; round += 1) {
    // A keystroke in one of the paragraphs, saved as the autosave does during the wait.
    const paragraphs = paragraphStarts();
    const pos = paragraphs[(round * 37) % paragraphs.length] + 1;
    doc = doc.replace(pos, pos, new Slice(Fragment.from(doc.type.schema.text('x')), 0, 0));
    const json = serializeDocument(doc);
    const text = plainText(doc);
    await saveNoteContent('main', json, text);

    const relatedMs = await timed(async () => {
      const changed = doc;
      await findRelated({
        focusText: textAroundCaret(changed, pos),
        title,
        description: '',
        fullText: plainText(changed),
        excludeIds: exclude,
        subjectId: 's0',
        limit: 10,
      });
    });
    const relatedFloorMs = await timed(() => tokenize(plainText(doc)));
    const sourcesMs = await timed(() => loadSourcesTab('a'));
    const sourcesFloorMs = await timed(() => Promise.all([listAssignmentSources('a'), listAssignmentTexts('a')]));
    if (round < 5) continue; // warm-up
    related.push(relatedMs);
    relatedFloor.push(relatedFloorMs);
    sources.push(sourcesMs);
    sourcesFloor.push(sourcesFloorMs);
  }
  const tab = await loadSourcesTab('a');
  console.log(
    `Assignment: ${PAGES} pages (${plainText(doc).length} characters), ${PARTS} parts, ${tab.sources.length} sources (${tab.cited.size} cited); ${NOTES} notes in the index; ${ROUNDS} rounds`,
  );
  printRow('related', related, relatedFloor, GOAL_MS);
  printRow('sources', sources, sourcesFloor, GOAL_MS);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
