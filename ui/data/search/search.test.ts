// searchAll and findRelated over a real database. Groups: the ranking numbers
// and what gives nothing; archived items; the places and addresses of every
// item type; the mended faults (expansions rarer than the word typed, ties,
// words the index lacks in related-notes requests, long file texts).

import { beforeEach, describe, expect, it } from 'vitest';
import { writeBatch } from '../db';
import { createFolder } from '../folders';
import { createNote, saveNoteContent, setNoteArchived } from '../notes';
import { createAssignment } from '../assignments';
import { createSubject, setSubjectArchived } from '../subjects';
import { addTagToNote } from '../tags';
import { createTerm } from '../terms';
import { useTestDatabase } from '../testing';
import { makeTree, setColumn } from '../testTree';
import { resetSearchIndexForTesting } from './buildIndex';
import { findRelated, searchAll, type SearchResult } from './search';

const db = useTestDatabase();
beforeEach(() => resetSearchIndexForTesting());

// The expected scores are given to four places, rounded from rounded
// figures (1.5527 is 0.7 × 2.2181), so they are compared to three.
function expectScores(results: SearchResult[], expected: Array<[string, number]>): void {
  expect(results.map((result) => result.doc.title)).toEqual(expected.map(([title]) => title));
  results.forEach((result, i) => expect(result.score).toBeCloseTo(expected[i][1], 3));
}

async function kemi() {
  return makeTree('STX', '1.G', 'Kemi');
}

let attachmentCount = 0;
async function addFile(ownerType: string, ownerId: string, fileName: string, text: string | null): Promise<string> {
  const id = `file-${++attachmentCount}`;
  const now = new Date(Date.UTC(2026, 0, 1, 0, 0, attachmentCount)).toISOString();
  await writeBatch(
    [
      'INSERT INTO attachment (id, owner_type, owner_id, file_name, mime, size, storage_path, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
      [id, ownerType, ownerId, fileName, 'application/pdf', 10, `${id}.pdf`, now],
    ],
    ...(text === null
      ? []
      : [['INSERT INTO attachment_text (attachment_id, text, status, updated_at) VALUES (?, ?, ?, ?)', [id, text, 'ok', now]] as const]),
  );
  return id;
}

describe('ranking', () => {
  it.each([
    ['matematik', [['Matematik', 2.2181], ['Matematikken', 1.5527]]],
    ['matematik biologi', [['Matematik', 0.5545], ['Matematikken', 0.3882]]],
    ['MATEMATIK!', [['Matematik', 2.2181], ['Matematikken', 1.5527]]],
    ['og i på', []],
    ['a', []],
    ['12', []],
    ['1.G', []],
    ['', []],
  ] as Array<[string, Array<[string, number]>]>)('%j scores %j', async (queryText, expected) => {
    const { subjectId } = await kemi();
    await createNote(subjectId, null, 'note', 'Matematik');
    await createNote(subjectId, null, 'note', 'Matematikken');
    expectScores(await searchAll(queryText), expected);
  });

  it.each([
    ['fy', []],
    ['fys', ['Fysik']],
    ['fysik', ['Fysik']],
  ])('prefixes: %j finds %j', async (queryText, titles) => {
    const { subjectId } = await kemi();
    await createNote(subjectId, null, 'note', 'Matematik');
    await createNote(subjectId, null, 'note', 'Fysik');
    expect((await searchAll(queryText)).map((result) => result.doc.title)).toEqual(titles);
  });

  it('finds every inflection of opgave with one equal score', async () => {
    const { subjectId } = await kemi();
    for (const title of ['Opgaven', 'Opgaver', 'Opgaverne']) await createNote(subjectId, null, 'note', title);
    const results = await searchAll('opgave');
    expect(results.map((result) => result.doc.title).sort()).toEqual(['Opgaven', 'Opgaver', 'Opgaverne']);
    expect(new Set(results.map((result) => result.score)).size).toBe(1);
    expect(results[0].matched).toEqual(['opgav']);
  });

  it('counts an archived copy ×0.85 and leaves it out with includeArchived false', async () => {
    const { subjectId } = await kemi();
    const active = await createNote(subjectId, null, 'note', 'Matematik');
    const copy = await createNote(subjectId, null, 'note', 'Matematik');
    await setNoteArchived(copy, true);

    const all = await searchAll('matematik');
    expect(all.map((result) => [result.doc.id, result.doc.archived])).toEqual([[active, false], [copy, true]]);
    expect(all[1].score / all[0].score).toBeCloseTo(0.85, 10);
    expect((await searchAll('matematik', { includeArchived: false })).map((result) => result.doc.id)).toEqual([active]);
  });

  it('marks everything in an archived subject as archived', async () => {
    const { subjectId } = await kemi();
    await createNote(subjectId, null, 'note', 'Redoxreaktioner');
    await setSubjectArchived(subjectId, true);
    expect((await searchAll('redoxreaktioner')).map((result) => result.doc.archived)).toEqual([true]);
    expect(await searchAll('redoxreaktioner', { includeArchived: false })).toEqual([]);
  });

  it('keeps to the limit, 30 unless given', async () => {
    const { subjectId } = await kemi();
    for (let i = 0; i < 35; i++) await createNote(subjectId, null, 'note', `Ion ${i + 100}`);
    expect(await searchAll('ion')).toHaveLength(30);
    expect(await searchAll('ion', { limit: 5 })).toHaveLength(5);
  });

  it('ranks the body below the title and shows a snippet of the body', async () => {
    const { subjectId } = await kemi();
    const inBody = await createNote(subjectId, null, 'note', 'Noter');
    await saveNoteContent(inBody, '{}', 'I dag gennemgik vi katalysatorer og deres virkning.');
    await createNote(subjectId, null, 'note', 'Katalysatorer');
    const results = await searchAll('katalysator');
    expect(results.map((result) => result.doc.title)).toEqual(['Katalysatorer', 'Noter']);
    expect(results[1].snippet.text).toBe('I dag gennemgik vi katalysatorer og deres virkning.');
    expect(results[1].snippet.ranges).toEqual([[19, 32]]);
  });
});

describe('items and places', () => {
  it('gives every item type its address, place and kind', async () => {
    const { subjectId } = await kemi();
    const folder = await createFolder(subjectId, null, 'Organisk');
    const inner = await createFolder(subjectId, folder, 'Alkoholer');
    const note = await createNote(subjectId, inner, 'sheet', 'Ethanol');
    const assignment = await createAssignment({ subjectId, title: 'Ethanolrapport', description: 'Destillation af ethanol' });
    const term = await createTerm({ subject_id: subjectId, name: 'Ethanol', definition: 'En alkohol' });
    const glossary = await createTerm({ name: 'Ethanolamin' });
    await addFile('note', note, 'ethanol-note.pdf', '');
    await addFile('assignment', assignment, 'ethanol-opgave.pdf', null);
    const inFolder = await addFile('folder', inner, 'ethanol-mappe.pdf', '');
    await addFile('subject', subjectId, 'ethanol-fag.pdf', '');
    await addFile('note', 'gone', 'ethanol-forældreløs.pdf', '');

    const byTitle = new Map((await searchAll('ethanol')).map((result) => [`${result.doc.type} ${result.doc.title}`, result.doc]));
    expect([...byTitle.keys()].sort()).toEqual([
      'assignment Ethanolrapport',
      'file ethanol-fag.pdf',
      'file ethanol-mappe.pdf',
      'file ethanol-note.pdf',
      'file ethanol-opgave.pdf',
      'note Ethanol',
      'note Ethanolrapport', // the assignment's own text
      'term Ethanol',
      'term Ethanolamin',
    ]);
    expect(byTitle.get('note Ethanol')).toMatchObject({
      href: `/notes/${note}`, kind: 'sheet', subjectName: 'Kemi', yearName: '1.G', educationName: 'STX',
      folderPath: ['Organisk', 'Alkoholer'], archived: false,
    });
    expect(byTitle.get('assignment Ethanolrapport')).toMatchObject({
      href: `/assignments/${assignment}`, kind: 'assignment', text: 'Ethanolrapport Destillation af ethanol',
    });
    expect(byTitle.get('note Ethanolrapport')).toMatchObject({ assignmentId: assignment, assignmentTitle: 'Ethanolrapport' });
    expect(byTitle.get('file ethanol-note.pdf')?.href).toBe(`/notes/${note}`);
    expect(byTitle.get('file ethanol-opgave.pdf')).toMatchObject({
      href: `/assignments/${assignment}?tab=material`, assignmentTitle: 'Ethanolrapport',
    });
    expect(byTitle.get('file ethanol-mappe.pdf')).toMatchObject({
      id: inFolder, href: `/subjects/${subjectId}?folder=${inner}`, folderPath: ['Organisk', 'Alkoholer'],
    });
    expect(byTitle.get('file ethanol-fag.pdf')?.href).toBe(`/subjects/${subjectId}`);
    expect(byTitle.get('term Ethanol')).toMatchObject({ href: `/terms?term=${term}`, subjectName: 'Kemi', text: 'En alkohol\n\n\n' });
    expect(byTitle.get('term Ethanolamin')).toMatchObject({
      href: `/terms?term=${glossary}`, subjectId: '', subjectName: 'Fagordbog', subjectColor: 'lavender', yearName: '',
      educationName: '', archived: false,
    });
  });

  it('finds a note by its tags, its folder and its place', async () => {
    const { subjectId, yearId } = await kemi();
    const folder = await createFolder(subjectId, null, 'Forsøg');
    const note = await createNote(subjectId, folder, 'note', 'Titrering');
    await addTagToNote(note, 'eksamen');
    await createSubject(yearId, 'Biologi', 'mint', 'bio');
    for (const queryText of ['eksamen', 'forsøg', 'kemi', 'stx']) {
      expect((await searchAll(queryText)).map((result) => result.doc.id)).toEqual([note]);
    }
  });

  it.each([
    ['a file by its extracted text', (subjectId: string, text: string) => addFile('subject', subjectId, 'kompendium.pdf', text)],
    ['a note by its text', async (subjectId: string, text: string) => {
      const note = await createNote(subjectId, null, 'note', 'Kompendium');
      await saveNoteContent(note, '{}', text);
      return note;
    }],
  ])('finds %s and cuts the snippet from the whole text', async (_, add) => {
    const { subjectId } = await kemi();
    const deep = `${'indledning '.repeat(30_000)}spektroskopi er målingen af lys ${'afslutning '.repeat(10_000)}`;
    const id = await add(subjectId, deep);
    const [result] = await searchAll('spektroskopi');
    expect(result.doc.id).toBe(id);
    expect(result.snippet.text).toContain('spektroskopi er målingen af lys');
    expect(result.snippet.ranges).toHaveLength(1);
  });

  it('does not index extracted text beyond 500 000 characters', async () => {
    const { subjectId } = await kemi();
    await addFile('subject', subjectId, 'lang.pdf', `${'a'.repeat(499_990)} synlig ${'b'.repeat(20)} usynlig`);
    expect(await searchAll('synlig')).toHaveLength(1);
    expect(await searchAll('usynlig')).toEqual([]);
  });
});

describe('mended ranking faults', () => {
  it('never ranks a longer expansion above the exact word, however rare it is', async () => {
    const { subjectId } = await kemi();
    for (let i = 0; i < 5; i++) await createNote(subjectId, null, 'note', 'Matematik');
    const longer = await createNote(subjectId, null, 'note', 'Matematikken');
    const results = await searchAll('matematik');
    expect(results).toHaveLength(6);
    expect(results.at(-1)?.doc.id).toBe(longer);
    // the expansion carries 0.7 of the exact word's score, not its own rarer idf
    expect(results.at(-1)!.score / results[0].score).toBeCloseTo(0.7, 10);
  });

  it('orders equal scores newest first, then by id', async () => {
    const { subjectId } = await kemi();
    const ids = [];
    for (const title of ['Enzym', 'Enzym', 'Enzym']) ids.push(await createNote(subjectId, null, 'note', title));
    await setColumn(db(), 'note', ids[0], 'updated_at', '2026-03-01T00:00:00.000Z');
    await setColumn(db(), 'note', ids[1], 'updated_at', '2026-01-01T00:00:00.000Z');
    await setColumn(db(), 'note', ids[2], 'updated_at', '2026-01-01T00:00:00.000Z');
    const older = [ids[1], ids[2]].sort();
    expect((await searchAll('enzym')).map((result) => result.doc.id)).toEqual([ids[0], ...older]);
  });
});

describe('findRelated', () => {
  async function corpus() {
    const { subjectId, yearId } = await kemi();
    const other = await createSubject(yearId, 'Biologi', 'mint', 'bio');
    const make = async (subject: string, title: string, text: string) => {
      const id = await createNote(subject, null, 'note', title);
      await saveNoteContent(id, '{}', text);
      return id;
    };
    return {
      subjectId,
      klorofyl: await make(other, 'Planter', 'Klorofyl i bladene opfanger lyset.'),
      fotosyntese: await make(other, 'Fotosyntese', 'Fotosyntesen laver sukker af lys og vand.'),
      kemiFotosyntese: await make(subjectId, 'Fotosyntese', 'Fotosyntesen set fra kemien.'),
      unrelated: await make(subjectId, 'Syrer og baser', 'pH-skalaen.'),
      assignment: await createAssignment({ subjectId, title: 'Fotosyntese' }),
    };
  }

  it('returns related notes only, the subject’s own first, and the words that explain them', async () => {
    const c = await corpus();
    const answer = await findRelated({ focusText: 'Fotosyntesen', subjectId: c.subjectId, limit: 10 });
    const ids = answer.results.map((result) => result.doc.id);
    // the assignment's own text and the other note of its subject, then the same note in another subject
    expect(answer.results.map((result) => result.doc.subjectName)).toEqual(['Kemi', 'Kemi', 'Biologi']);
    expect(ids.slice(1)).toEqual([c.kemiFotosyntese, c.fotosyntese]);
    expect(ids).not.toContain(c.unrelated);
    expect(ids).not.toContain(c.klorofyl);
    expect(answer.results.every((result) => result.doc.type === 'note')).toBe(true);
    expect(answer.queryTerms[0]).toBe('fotosyntesen');
  });

  it('never returns an excluded note and keeps to the limit', async () => {
    const c = await corpus();
    const answer = await findRelated({ title: 'Fotosyntese', excludeIds: new Set([c.fotosyntese]), limit: 1 });
    expect(answer.results).toHaveLength(1);
    expect(answer.results[0].doc.id).not.toBe(c.fotosyntese);
  });

  it('gives nothing for a request without index words', async () => {
    await corpus();
    expect(await findRelated({ focusText: 'og i på', title: 'xyzzy' })).toEqual({ results: [], queryTerms: [] });
  });

  it('does not let a word that only expands outweigh the words the index holds', async () => {
    const { subjectId } = await kemi();
    const make = async (title: string, text: string) => {
      const id = await createNote(subjectId, null, 'note', title);
      await saveNoteContent(id, '{}', text);
      return id;
    };
    const enzymes = await make('Alfa', 'enzymer katalyserer reaktioner cellerne nedbryder store molekyler hurtigt stabile proteiner');
    const leaves = await make('Beta', 'klorofyl farver bladene grønne opfanger sollys planterne vokser langsomt sommeren');
    await make('Gamma', 'syrer baser neutraliserer hinanden vandig opløsning giver salt plus vand');
    // "klorofy" is no index term, only a prefix of "klorofyl". Weighed as a
    // word no document has, it became the heaviest by far and pushed the
    // note on "enzymer" below the threshold.
    const answer = await findRelated({ focusText: 'klorofy enzymer' });
    expect(answer.results.map((result) => result.doc.id)).toEqual([enzymes, leaves]);
    expect(answer.queryTerms).toEqual(['klorofy', 'enzymer']);
  });
});
