// Search at a real student's scale, against SQLite FTS5 as the floor.
//
//   npx vite-node bench/search/search.bench.ts -- build/bench/search/tavrun_search_fts5_floor [--notes N] [--files N]
//
// A generated corpus (by default 50 000 notes of 200-2 000 Danish-like words
// and 5 000 extracted file texts of 500-5 000) goes into an in-memory
// database on the preview's engine; the same documents and queries go to the
// floor program, which runs them through FTS5 with bm25 in the same run.
// Printed: query p50 and p95 over
// 200 queries of 1-3 words (warm index), the cold build, and the rebuild after
// one note's save (and, for comparison, after a rename and after a new tag).
// The rebuild's floor is cutting the saved text into index words, the least
// any index must do to take it in. The index's memory is what the cold build
// adds to the heap and to the typed arrays' buffers (the engine's own buffer
// left out), counted after a full collection before and after it.
// Goals: p95 ≤ 1× FTS5, cold build ≤ 2× FTS5, index ≤ 150 MB; rebuild after
// one save ≤ 20 ms.

import { execFileSync } from 'node:child_process';
import { webcrypto } from 'node:crypto';
import { closeSync, mkdtempSync, openSync, rmSync, writeFileSync, writeSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { setFlagsFromString } from 'node:v8';
import { runInNewContext } from 'node:vm';
import initSqlJs from 'sql.js';
import { setDriverForTesting, type StatementPair } from '../../ui/data/driver';
import { makeEngineDriver } from '../../ui/data/engineDriver';
import { bringUpToDate } from '../../ui/data/migrations';
import { renameNote, saveNoteContent } from '../../ui/data/notes';
import { addTagToNote } from '../../ui/data/tags';
import { ensureIndex, resetSearchIndexForTesting } from '../../ui/data/search/buildIndex';
import { searchAll } from '../../ui/data/search/search';
import { tokenize } from '../../ui/data/search/tokenize';
import { percentile, seededRandom, timed, timeSync } from '../stats.mjs';

globalThis.crypto ??= webcrypto as Crypto;

function flag(name: string, fallback: number): number {
  const at = process.argv.indexOf(name);
  return at < 0 ? fallback : Number(process.argv[at + 1]);
}

const NOTES = flag('--notes', 50_000);
const FILES = flag('--files', 5_000);
const QUERIES = 200;
const ROUNDS = 3;
const SAVES = 20;

const rand = seededRandom(20260101);
const pick = <T>(list: readonly T[]): T => list[Math.floor(rand() * list.length)];
const between = (low: number, high: number) => low + Math.floor(rand() * (high - low + 1));

const ONSETS = ['b', 'd', 'f', 'g', 'h', 'j', 'k', 'l', 'm', 'n', 'p', 'r', 's', 't', 'v', 'br', 'dr', 'fl', 'gr', 'kl', 'kr', 'pl', 'sk', 'sl', 'sp', 'st', 'str', 'tr'];
const VOWELS = ['a', 'e', 'i', 'o', 'u', 'y', 'æ', 'ø', 'å', 'ei', 'ou'];
const CODAS = ['', '', 'n', 'r', 'l', 'nd', 'st', 'k', 'g', 'm', 'ft', 'ng', 'rt', 's'];
const ENDINGS = ['', '', '', 'e', 'en', 'er', 'erne', 'et', 'ene', 's', 'ens', 'ende'];
const STOP = ['og', 'i', 'det', 'at', 'en', 'den', 'til', 'er', 'som', 'på', 'de', 'med', 'af', 'for', 'ikke', 'der', 'var', 'har', 'om', 'vi', 'kan', 'så'];

function makeStem(): string {
  let word = '';
  for (let i = between(1, 3); i > 0; i--) word += pick(ONSETS) + pick(VOWELS) + pick(CODAS);
  return word;
}
const STEMS = Array.from({ length: 25_000 }, makeStem);

// Roughly Zipf: rank drawn log-uniformly, so a few words are everywhere.
function word(): string {
  if (rand() < 0.3) return pick(STOP);
  const rank = Math.floor(Math.exp(rand() * Math.log(STEMS.length))) - 1;
  return STEMS[rank] + pick(ENDINGS);
}

function text(words: number): string {
  const parts: string[] = [];
  for (let i = 0; i < words; i++) parts.push(i % 14 === 13 ? `${word()}.` : word());
  return parts.join(' ');
}

const title = (words: number) => {
  const t = text(words).replace(/\./g, '');
  return t.charAt(0).toUpperCase() + t.slice(1);
};

interface CorpusDoc {
  title: string;
  tags: string;
  location: string;
  body: string;
}

async function buildCorpus() {
  const SQL = await initSqlJs();
  const database = new SQL.Database();
  // sql.js keeps its whole memory in one buffer, which the index's figure leaves out.
  const engine = SQL as unknown as { HEAP8?: Int8Array };
  engineMemory = () => engine.HEAP8?.buffer.byteLength ?? 0;
  const driver = makeEngineDriver(database);
  // As every open does: the schema and the list indexes, among them the one
  // the search reads the notes saved since its last build by.
  await bringUpToDate(driver);
  setDriverForTesting(driver);
  const now = '2026-01-01T00:00:00.000Z';
  const docs: CorpusDoc[] = [];
  const statements: StatementPair[] = [];
  const flush = async () => {
    await driver.batch(statements.splice(0));
  };

  statements.push(['INSERT INTO education (id, name, created_at, updated_at) VALUES (?, ?, ?, ?)', ['e1', 'STX', now, now]]);
  const subjects: Array<{ id: string; name: string; year: string; folders: Array<{ id: string; name: string }> }> = [];
  for (const [y, yearName] of ['1.G', '2.G', '3.G'].entries()) {
    statements.push(['INSERT INTO school_year (id, education_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?)', [`y${y}`, 'e1', yearName, now, now]]);
    for (const name of ['Dansk', 'Matematik', 'Kemi', 'Fysik', 'Biologi', 'Historie', 'Engelsk', 'Samfundsfag']) {
      const id = `s${subjects.length}`;
      statements.push(['INSERT INTO subject (id, school_year_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?)', [id, `y${y}`, name, now, now]]);
      const folders = Array.from({ length: 4 }, (_, f) => ({ id: `${id}f${f}`, name: title(1) }));
      for (const folder of folders) {
        statements.push(['INSERT INTO folder (id, subject_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?)', [folder.id, id, folder.name, now, now]]);
      }
      subjects.push({ id, name, year: yearName, folders });
    }
  }
  const tags = Array.from({ length: 40 }, (_, i) => ({ id: `t${i}`, name: `${STEMS[i * 7]}${i}` }));
  for (const tag of tags) statements.push(['INSERT OR IGNORE INTO tag (id, name) VALUES (?, ?)', [tag.id, tag.name]]);
  await flush();

  const noteIds: string[] = [];
  for (let i = 0; i < NOTES; i++) {
    const subject = pick(subjects);
    const folder = rand() < 0.6 ? pick(subject.folders) : null;
    const id = `n${i}`;
    const doc: CorpusDoc = { title: title(between(1, 4)), tags: '', location: '', body: text(between(200, 2000)) };
    // Notes written over the past year, each at its own time.
    const written = new Date(Date.now() - (NOTES - i) * 3_600_000).toISOString();
    statements.push([
      'INSERT INTO note (id, subject_id, folder_id, kind, title, content_text, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
      [id, subject.id, folder?.id ?? null, 'note', doc.title, doc.body, written, written],
    ]);
    const noteTags = rand() < 0.4 ? [pick(tags)] : [];
    for (const tag of noteTags) statements.push(['INSERT OR IGNORE INTO note_tag (note_id, tag_id) VALUES (?, ?)', [id, tag.id]]);
    doc.tags = noteTags.map((tag) => tag.name).join(' ');
    doc.location = [subject.name, folder?.name ?? '', subject.year, 'STX'].join(' ');
    docs.push(doc);
    noteIds.push(id);
    if (statements.length >= 500) await flush();
  }
  for (let i = 0; i < FILES; i++) {
    const subject = pick(subjects);
    const id = `a${i}`;
    const doc: CorpusDoc = { title: `${title(2)}.pdf`, tags: '', location: [subject.name, subject.year, 'STX'].join(' '), body: text(between(500, 5000)) };
    statements.push([
      'INSERT INTO attachment (id, owner_type, owner_id, file_name, mime, size, storage_path, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
      [id, 'subject', subject.id, doc.title, 'application/pdf', 1000, `${id}.pdf`, now],
    ]);
    statements.push(['INSERT INTO attachment_text (attachment_id, text, status, updated_at) VALUES (?, ?, ?, ?)', [id, doc.body, 'ok', now]]);
    docs.push(doc);
    if (statements.length >= 500) await flush();
  }
  await flush();
  return { docs, noteIds };
}

function makeQueries(): string[] {
  return Array.from({ length: QUERIES }, () => {
    const words: string[] = [];
    for (let i = between(1, 3); i > 0; i--) {
      // Words of the middle ranks, as a student would look for them; some only begun.
      const full = STEMS[between(20, 5000)] + pick(ENDINGS);
      words.push(rand() < 0.2 && full.length > 5 ? full.slice(0, between(4, 5)) : full);
    }
    return words.join(' ');
  });
}

// The heap and the typed arrays' buffers after a full collection: what is
// live, not what is waiting to be freed. The engine's own memory (sql.js's
// buffer) is measured apart and left out.
setFlagsFromString('--expose-gc');
const collect = runInNewContext('gc') as () => void;
let engineMemory: () => number = () => 0;
function settledHeap(): number {
  collect();
  collect();
  const { heapUsed, arrayBuffers } = process.memoryUsage();
  return heapUsed + arrayBuffers - engineMemory();
}

async function main() {
  // The first argument that is neither a flag nor a flag's value.
  const isFlag = (arg: string | undefined) => arg !== undefined && arg.startsWith('--') && arg !== '--';
  const floorProgram = process.argv.slice(2).find((arg, at, args) => arg !== '--' && !isFlag(arg) && !isFlag(args[at - 1]));
  if (!floorProgram) {
    console.error('usage: vite-node bench/search/search.bench.ts -- <path to tavrun_search_fts5_floor>');
    process.exit(2);
  }
  const { docs, noteIds } = await buildCorpus();
  const queries = makeQueries();

  resetSearchIndexForTesting();
  const heapBefore = settledHeap();
  const coldMs = await timed(() => ensureIndex());
  const indexMb = (settledHeap() - heapBefore) / 2 ** 20;
  for (const query of queries.slice(0, 20)) await searchAll(query);

  const queryMs: number[] = [];
  let results = 0;
  for (let round = 0; round < ROUNDS; round++) {
    for (const query of queries) {
      queryMs.push(await timed(async () => (results += (await searchAll(query)).length)));
    }
  }

  const rebuildMs: number[] = [];
  const rebuildFloorMs: number[] = [];
  for (let i = 0; i < SAVES; i++) {
    const saved = text(1000);
    await saveNoteContent(pick(noteIds), '{}', saved);
    rebuildMs.push(await timed(() => ensureIndex()));
    rebuildFloorMs.push(timeSync(() => tokenize(saved)));
  }

  // A rename is no content save: names, tags and places are read again.
  const renameMs: number[] = [];
  for (let i = 0; i < 5; i++) {
    await renameNote(pick(noteIds), title(2));
    renameMs.push(await timed(() => ensureIndex()));
  }

  // A new tag: only the tags are read again.
  const tagMs: number[] = [];
  for (let i = 0; i < 5; i++) {
    await addTagToNote(pick(noteIds), `emne${i}`);
    tagMs.push(await timed(() => ensureIndex()));
  }

  const folder = mkdtempSync(path.join(tmpdir(), 'tavrun-search-bench-'));
  let floor: { buildMs: number; p50Ms: number; p95Ms: number; rows: number };
  try {
    const clean = (value: string) => value.replace(/[\t\n\r]+/g, ' ');
    // One line at a time: the whole corpus is longer than a string may be.
    const corpus = openSync(path.join(folder, 'corpus.tsv'), 'w');
    for (const doc of docs) writeSync(corpus, `${[doc.title, doc.tags, doc.location, doc.body].map(clean).join('\t')}\n`);
    closeSync(corpus);
    // Every word as a prefix, any of them may match: what the index does too.
    const ftsQueries = queries.map((query) => query.toLowerCase().split(/\s+/).map((w) => `"${w}"*`).join(' OR '));
    writeFileSync(path.join(folder, 'queries.txt'), ftsQueries.join('\n'));
    floor = JSON.parse(
      execFileSync(floorProgram, [path.join(folder, 'corpus.tsv'), path.join(folder, 'queries.txt'), String(ROUNDS)], {
        encoding: 'utf8',
        maxBuffer: 1 << 20,
      }),
    );
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }

  const p50 = percentile(queryMs, 0.5);
  const p95 = percentile(queryMs, 0.95);
  const row = (label: string, ours: number, theirs: number | null, goal: string) =>
    console.log(
      `${label.padEnd(30)}${ours.toFixed(2).padStart(10)}${(theirs === null ? '–' : theirs.toFixed(2)).padStart(12)}` +
        `${(theirs === null ? '–' : `${(ours / theirs).toFixed(2)}×`).padStart(9)}   ${goal}`,
    );
  console.log(`search: ${NOTES} notes, ${FILES} file texts, ${QUERIES} queries × ${ROUNDS} rounds (warm index); ${results} results in all, floor ${floor.rows}`);
  console.log(`${''.padEnd(30)}${'ms'.padStart(10)}${'floor ms'.padStart(12)}${'ratio'.padStart(9)}   goal (floor: FTS5, or tokenize for a rebuild)`);
  row('searchAll p50', p50, floor.p50Ms, '');
  row('searchAll p95', p95, floor.p95Ms, '≤ 1× FTS5');
  row('cold build (FTS5: insert all)', coldMs, floor.buildMs, '≤ 2× FTS5');
  row('rebuild after one save, p50', percentile(rebuildMs, 0.5), percentile(rebuildFloorMs, 0.5), '≤ 20 ms');
  row('rebuild after one save, max', Math.max(...rebuildMs), Math.max(...rebuildFloorMs), '');
  row('rebuild after a rename, p50', percentile(renameMs, 0.5), null, '');
  row('rebuild after a new tag, p50', percentile(tagMs, 0.5), null, '');
  console.log(`index memory (heap added by the cold build): ${indexMb.toFixed(0)} MB   goal ≤ 150 MB`);
}

await main();
