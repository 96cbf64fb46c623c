// The archive's file search at a full archive's scale, beside a floor
// measured in the same run.
//
//   npx vite-node bench/archive/search.bench.ts
//
// 1 000 stored files in 12 subjects, each with an extracted text of 2 000 to
// 40 000 characters of Danish-like words (about 20 MB), already lower-cased
// as the page keeps them. Printed, as p50 and p95 over 200 searches of one to
// three typed words: the filter and grouping one keystroke runs after the
// debounce. Floor: one substring search through every file's name and text,
// the least any search of the texts must do. Goal: p95 ≤ 30 ms.

import type { FileWithPlace } from '../../ui/data/places';
import { groupFiles } from '../../ui/pages/archive/fileGroups';
import { printRow, seededRandom, timeSync } from '../stats.mjs';

const FILES = 1_000;
const SEARCHES = 200;
const GOAL_MS = 30;

const rand = seededRandom(20261230);
const pick = <T>(list: readonly T[]): T => list[Math.floor(rand() * list.length)];
const ONSETS = ['b', 'd', 'f', 'g', 'h', 'k', 'l', 'm', 'n', 'p', 'r', 's', 't', 'v', 'br', 'kr', 'sk', 'st', 'tr'];
const VOWELS = ['a', 'e', 'i', 'o', 'u', 'y', 'æ', 'ø', 'å'];
const CODAS = ['', 'n', 'r', 'l', 'nd', 'st', 'k', 'g', 'm', 'ng', 's'];
const stem = () => Array.from({ length: 1 + Math.floor(rand() * 3) }, () => pick(ONSETS) + pick(VOWELS) + pick(CODAS)).join('');
const VOCABULARY = Array.from({ length: 15_000 }, stem);
const word = () => VOCABULARY[Math.floor(Math.exp(rand() * Math.log(VOCABULARY.length))) - 1];

const files: FileWithPlace[] = [];
const texts = new Map<string, string>();
let totalChars = 0;
for (let i = 0; i < FILES; i += 1) {
  const id = `file-${i}`;
  const subject = i % 12;
  files.push({
    id, owner_type: 'note', owner_id: `note-${i}`, file_name: `${word()} ${word()}.pdf`, mime: 'application/pdf', size: 1000,
    storage_path: id, created_at: new Date(Date.UTC(2026, 0, 1) + i * 60_000).toISOString(), noteId: `note-${i}`, assignmentId: null,
    place: { subjectId: `s${subject}`, subjectName: `Fag ${subject}`, subjectColor: 'sky', yearName: '1.g', topic: `Kapitel ${i % 9}`, where: `Note ${i}` },
  });
  const target = 2_000 + Math.floor(rand() * 38_000);
  const words: string[] = [];
  let length = 0;
  while (length < target) {
    const next = word();
    words.push(next);
    length += next.length + 1;
  }
  const text = words.join(' ').toLocaleLowerCase('da');
  totalChars += text.length;
  texts.set(id, text);
}
const queries = Array.from({ length: SEARCHES }, () => Array.from({ length: 1 + Math.floor(rand() * 3) }, word).join(' '));

const figure: number[] = [];
const floor: number[] = [];
let hits = 0;
for (const search of queries) {
  floor.push(timeSync(() => files.filter((file) => file.file_name.includes(search) || texts.get(file.id)!.includes(search)).length));
  figure.push(timeSync(() => (hits += groupFiles(files, texts, { search, subjectId: 'all', type: 'all' }).length)));
}
console.log(`${FILES} files, ${(totalChars / 1e6).toFixed(1)} MB of text, ${SEARCHES} searches (${hits} subject groups found)`);
printRow('search', figure, floor, GOAL_MS);
