// Glossary discovery at a whole study's scale, each figure beside a floor
// measured in the same run.
//
//   npx vite-node bench/glossary/discovery.bench.ts
//
// 2 000 generated notes of about 5 000 characters each (10 MB of Danish-like
// text, 12 subjects, a few definition lines and bold words per note). Printed:
// - first run: discovery over every note with nothing kept. Floor: reading
//   every word of every note once (the word pattern over the whole text), the
//   least any look at the words must do.
// - reload after one note changed: the kept discovery run again with one
//   note's text and change time new. Floor: reading that note's words once
//   and visiting every other note's kept word counts once.
// Each as p50 and p95 over 15 rounds. Goals: first run ≤ 300 ms, reload ≤ 50 ms (p95).
// The page runs the same discovery in a worker, so these times never hold its thread.

import { createGlossaryDiscovery, type DiscoveryNote } from '../../ui/glossary/discovery';
import { printRow, seededRandom, timeSync } from '../stats.mjs';

const NOTES = 2_000;
const NOTE_CHARS = 5_000;
const SUBJECTS = 12;
const ROUNDS = 15;
const FIRST_GOAL_MS = 300;
const RELOAD_GOAL_MS = 50;

const rand = seededRandom(20261231);
const pick = <T>(list: readonly T[]): T => list[Math.floor(rand() * list.length)];
const ONSETS = ['b', 'd', 'f', 'g', 'h', 'k', 'l', 'm', 'n', 'p', 'r', 's', 't', 'v', 'br', 'kr', 'sk', 'st', 'tr'];
const VOWELS = ['a', 'e', 'i', 'o', 'u', 'y', 'æ', 'ø', 'å'];
const CODAS = ['', 'n', 'r', 'l', 'nd', 'st', 'k', 'g', 'm', 'ng', 's'];
const SMALL = ['og', 'i', 'det', 'at', 'en', 'den', 'til', 'er', 'som', 'på', 'de', 'med', 'af', 'for', 'ikke', 'der'];
const stem = () => Array.from({ length: 1 + Math.floor(rand() * 3) }, () => pick(ONSETS) + pick(VOWELS) + pick(CODAS)).join('');
const VOCABULARY = Array.from({ length: 20_000 }, stem);
const word = () => (rand() < 0.4 ? pick(SMALL) : VOCABULARY[Math.floor(Math.exp(rand() * Math.log(VOCABULARY.length))) - 1]);

function sentence(): string {
  const words = Array.from({ length: 6 + Math.floor(rand() * 12) }, word);
  words[0] = words[0].charAt(0).toUpperCase() + words[0].slice(1);
  return `${words.join(' ')}.`;
}

function noteText(): string {
  const lines: string[] = [];
  let length = 0;
  while (length < NOTE_CHARS) {
    const line = rand() < 0.08 ? `${stem()}: ${sentence()}` : Array.from({ length: 3 }, sentence).join(' ');
    lines.push(line);
    length += line.length + 1;
  }
  return lines.join('\n');
}

function noteJson(): string {
  const bold = Array.from({ length: 3 }, () => ({ type: 'paragraph', content: [{ type: 'text', text: stem(), marks: [{ type: 'bold' }] }] }));
  return JSON.stringify({ type: 'doc', content: bold });
}

const notes: DiscoveryNote[] = Array.from({ length: NOTES }, (_, index) => {
  const subject = index % SUBJECTS;
  return {
    id: `note-${index}`, title: `Note ${index}`, text: noteText(), json: noteJson(),
    subjectId: `subject-${subject}`, subjectName: `Fag ${subject}`, subjectColor: 'sky', topic: `Emne ${index % 7}`,
    updatedAt: '2026-12-01T00:00:00.000Z',
  };
});
const options = { known: new Set<string>(), hidden: new Set<string>() };
const WORDS = /\p{L}(?:[\p{L}-]*\p{L})?/gu;

function readWords(text: string): Map<string, number> {
  const counts = new Map<string, number>();
  for (const [found] of text.matchAll(WORDS)) counts.set(found, (counts.get(found) ?? 0) + 1);
  return counts;
}

const totalChars = notes.reduce((sum, note) => sum + note.text.length, 0);
console.log(`${NOTES} notes, ${(totalChars / 1e6).toFixed(1)} MB of text, ${SUBJECTS} subjects`);

const first: number[] = [];
const firstFloor: number[] = [];
let found = 0;
for (let round = 0; round < ROUNDS; round += 1) {
  firstFloor.push(timeSync(() => notes.forEach((note) => readWords(note.text))));
  first.push(timeSync(() => (found = createGlossaryDiscovery()(notes, options).length)));
}
console.log(`${found} terms discovered`);
printRow('first', first, firstFloor, FIRST_GOAL_MS);

const discover = createGlossaryDiscovery();
discover(notes, options);
const kept = notes.map((note) => readWords(note.text));
const reload: number[] = [];
const reloadFloor: number[] = [];
for (let round = 0; round < ROUNDS; round += 1) {
  const index = Math.floor(rand() * NOTES);
  notes[index] = { ...notes[index], text: noteText(), updatedAt: `2026-12-02T00:00:${String(round).padStart(2, '0')}.000Z` };
  reloadFloor.push(
    timeSync(() => {
      kept[index] = readWords(notes[index].text);
      let total = 0;
      for (const counts of kept) for (const count of counts.values()) total += count;
      return total;
    }),
  );
  reload.push(timeSync(() => discover(notes, options)));
}
printRow('reload', reload, reloadFloor, RELOAD_GOAL_MS);
