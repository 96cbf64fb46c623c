// The inverted lists against the definition: scores computed by visiting
// only the lists of the query's terms must equal a plain scan that scores
// every document by the formula, after every kind of change to the index.

import { beforeEach, describe, expect, it } from 'vitest';
import { query } from '../db';
import { createFolder } from '../folders';
import { createNote, deleteNote, renameNote, saveNoteContent, setNoteArchived } from '../notes';
import { createAssignment } from '../assignments';
import { createSubject, updateSubject } from '../subjects';
import { addTagToNote } from '../tags';
import { createTerm } from '../terms';
import { useTestDatabase } from '../testing';
import { makeTree } from '../testTree';
import { ensureIndex, resetSearchIndexForTesting, type SearchDoc } from './buildIndex';
import { searchAll } from './search';
import { tokenize } from './tokenize';

useTestDatabase();
beforeEach(() => resetSearchIndexForTesting());

// The definition, written out once more with nothing shared but the tokenizer.
function scanScores(docs: SearchDoc[], queryText: string): Array<[string, number]> {
  const WEIGHTS = [3.2, 2.4, 1.3, 1];
  const count = (terms: string[]) => {
    const map = new Map<string, number>();
    for (const term of terms) map.set(term, (map.get(term) ?? 0) + 1);
    return map;
  };
  const fields = docs.map((doc) =>
    [
      doc.title,
      doc.tags.join('\n'),
      [doc.subjectName, ...doc.folderPath, doc.assignmentTitle, doc.yearName, doc.educationName].join(' '),
      doc.text,
    ].map((text) => count(tokenize(text))),
  );
  const lengths = fields.map((doc) => doc.map((field) => [...field.values()].reduce((a, b) => a + b, 0)));
  const n = docs.length;
  const averages = WEIGHTS.map((_, f) => {
    const average = lengths.reduce((sum, doc) => sum + doc[f], 0) / Math.max(n, 1);
    return average === 0 ? 1 : average;
  });
  const df = (term: string) => fields.filter((doc) => doc.some((field) => field.has(term))).length;
  const idf = (term: string) => Math.log(1 + (n - df(term) + 0.5) / (df(term) + 0.5));
  const sorted = [...new Set(fields.flatMap((doc) => doc.flatMap((field) => [...field.keys()])))].sort();
  const terms = [...new Set(tokenize(queryText))];
  if (terms.length === 0) return [];

  const expansions = terms.map((term) => {
    const own = sorted.includes(term);
    const list: Array<{ term: string; weight: number; idf: number }> = own ? [{ term, weight: 1, idf: idf(term) }] : [];
    if (term.length >= 3) {
      for (const other of sorted.filter((t) => t.startsWith(term) && t !== term)) {
        if (list.length >= 40) break;
        list.push({ term: other, weight: 0.7, idf: own ? Math.min(idf(other), idf(term)) : idf(other) });
      }
    }
    return list;
  });
  const scored: Array<{ doc: SearchDoc; score: number }> = [];
  docs.forEach((doc, d) => {
    let score = 0;
    let matched = 0;
    expansions.forEach((list) => {
      let best = 0;
      for (const e of list) {
        let s = 0;
        for (let f = 0; f < 4; f++) {
          const tf = fields[d][f].get(e.term);
          if (!tf) continue;
          s += (WEIGHTS[f] * tf * (1.2 + 1)) / (tf + 1.2 * (1 - 0.75 + (0.75 * lengths[d][f]) / averages[f]));
        }
        best = Math.max(best, s * e.idf * e.weight);
      }
      if (best > 0) {
        matched += 1;
        score += best;
      }
    });
    if (score === 0) return;
    score *= (matched / terms.length) * (matched / terms.length);
    if (doc.archived) score *= 0.85;
    scored.push({ doc, score });
  });
  scored.sort((a, b) => b.score - a.score || (a.doc.updatedAt < b.doc.updatedAt ? 1 : a.doc.updatedAt > b.doc.updatedAt ? -1 : a.doc.id < b.doc.id ? -1 : 1));
  return scored.map(({ doc, score }) => [doc.id, score]);
}

function random(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

const WORDS = [
  'kemi', 'kemiker', 'kemisk', 'kemikalier', 'kemien', 'fysik', 'fysikeren', 'fysikkens', 'opgave', 'opgaverne',
  'opgaven', 'historie', 'historien', 'matematik', 'matematikken', 'og', 'i', 'på', 'det', 'at', '2026', '12',
  ...Array.from({ length: 45 }, (_, i) => `kem${String.fromCharCode(97 + (i % 26))}${String.fromCharCode(97 + Math.floor(i / 26))}x`),
];
const QUERIES = ['kem', 'kemi', 'kemi fysik', 'opgave historie', 'fys matematikken', 'kemaax', 'og 12', 'historie kemi opgaverne', 'mat', 'fysikeren'];

describe('scoring through the inverted lists', () => {
  it('gives the scores and order of a scan of every document, after each change', async () => {
    const rand = random(7);
    const words = (count: number) => Array.from({ length: count }, () => WORDS[Math.floor(rand() * WORDS.length)]).join(' ');
    const { subjectId, yearId } = await makeTree('STX', '1.G', 'Kemi');
    const other = await createSubject(yearId, 'Fysik', 'mint', 'atom');
    const folder = await createFolder(subjectId, null, 'Opgaver');
    const notes: string[] = [];
    for (let i = 0; i < 30; i++) {
      const inKemi = i % 3 !== 0;
      const id = await createNote(inKemi ? subjectId : other, inKemi && i % 4 === 0 ? folder : null, 'note', words(1 + (i % 3)));
      await saveNoteContent(id, '{}', words(5 + Math.floor(rand() * 40)));
      notes.push(id);
    }
    await addTagToNote(notes[1], 'kemi');
    await setNoteArchived(notes[2], true);
    await createAssignment({ subjectId, title: 'Fysikkens opgave', description: words(6) });
    await createTerm({ subject_id: subjectId, name: 'Kemikalier', definition: words(8) });
    await createTerm({ name: 'Historie', definition: words(8) });

    const compare = async (step: string) => {
      // The index keeps only the beginning of a note's text; the scan reads it whole.
      const texts = new Map((await query<{ id: string; text: string }>('SELECT id, content_text AS text FROM note')).map((row) => [row.id, row.text]));
      const docs = [...(await ensureIndex()).docs.values()].map(({ doc }) => (doc.type === 'note' ? { ...doc, text: texts.get(doc.id)! } : doc));
      for (const queryText of QUERIES) {
        const found = (await searchAll(queryText, { limit: 1000 })).map((result) => [result.doc.id, result.score]);
        expect(found, `${step}: ${queryText}`).toEqual(scanScores(docs, queryText));
      }
    };

    await compare('first build');
    for (const id of notes.slice(0, 5)) await saveNoteContent(id, '{}', words(20));
    await compare('content saves');
    await renameNote(notes[6], words(2));
    await updateSubject(other, { name: 'Fysik og kemi' });
    await addTagToNote(notes[7], 'historie');
    await compare('names, places and tags');
    await deleteNote(notes[8]);
    await deleteNote(notes[9]);
    await compare('deletions');
    await createNote(subjectId, null, 'note', 'kemaax kemabx');
    await compare('a new note');
  });
});
