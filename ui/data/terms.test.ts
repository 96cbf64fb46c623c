// The subject glossary.
// Groups: finding a term by name in any letter case, Danish letters
// included; create and update; note links; the lists and their order.

import { describe, expect, it } from 'vitest';
import { createNote, deleteNote } from './notes';
import {
  createTerm,
  deleteTerm,
  findTermByName,
  getTerm,
  linkTermToNote,
  listNoteTerms,
  listTermNoteLinks,
  listTermNotes,
  listTerms,
  unlinkTermFromNote,
  updateTerm,
} from './terms';
import { useTestDatabase } from './testing';
import { makeTree, recordChanges } from './testTree';

useTestDatabase();

describe('findTermByName', () => {
  it.each([
    ['Fotosyntese', '  fotosyntese '],
    ['Øko', 'øko'],
    ['økologi', 'ØKOLOGI'],
    ['Ænder', 'æNDER'],
    ['Ålegræs', 'ÅLEGRÆS'],
  ])('finds %s by %j', async (stored, asked) => {
    const id = await createTerm({ name: stored });
    expect((await findTermByName(asked))?.id).toBe(id);
  });

  it('answers null for another name', async () => {
    await createTerm({ name: 'Øko' });
    expect(await findTermByName('Øk')).toBeNull();
  });
});

describe('create and update', () => {
  it('trims every text, fills missing ones with empty text and joins the subject', async () => {
    const { subjectId } = await makeTree('E', '1.g', 'Biologi');
    const id = await createTerm({ subject_id: subjectId, name: ' Celle ', definition: ' Livets enhed ' });
    expect(await getTerm(id)).toMatchObject({
      name: 'Celle', definition: 'Livets enhed', explanation: '', example: '', related: '', subject_name: 'Biologi',
    });
    await updateTerm(id, { subject_id: null, name: 'Cellen', definition: 'd', explanation: ' e ', example: 'x', related: 'a, b' });
    expect(await getTerm(id)).toMatchObject({ name: 'Cellen', explanation: 'e', related: 'a, b', subject_id: null, subject_name: null });
  });

  it('links the new term to the note in the same batch', async () => {
    const { subjectId } = await makeTree();
    const note = await createNote(subjectId, null, 'note', 'N');
    const changes = recordChanges();
    const id = await createTerm({ name: 'Metafor' }, note);
    expect(changes).toEqual([['term', 'term_note']]);
    expect(await listTermNoteLinks()).toEqual([{ term_id: id, note_id: note }]);
  });
});

describe('note links', () => {
  it('a second link is no error; unlink and deletes on either side remove links', async () => {
    const { subjectId } = await makeTree();
    const note = await createNote(subjectId, null, 'note', 'N');
    const term = await createTerm({ name: 'Rim' });
    await linkTermToNote(term, note);
    await linkTermToNote(term, note);
    expect(await listTermNoteLinks()).toHaveLength(1);
    await unlinkTermFromNote(term, note);
    expect(await listTermNoteLinks()).toEqual([]);
    await linkTermToNote(term, note);
    await deleteNote(note);
    expect(await listTermNoteLinks()).toEqual([]);
    await linkTermToNote(term, await createNote(subjectId, null, 'note', 'M'));
    await deleteTerm(term);
    expect(await listTermNoteLinks()).toEqual([]);
  });
});

describe('order', () => {
  it('listTerms sorts the Danish way; listNoteTerms by bytes, capitals first', async () => {
    const { subjectId } = await makeTree();
    const note = await createNote(subjectId, null, 'note', 'N');
    for (const name of ['ånd', 'Zink', 'alfa', 'Beta', 'Fase 10', 'Fase 2']) await createTerm({ name }, note);
    expect((await listTerms()).map((t) => t.name)).toEqual(['alfa', 'Beta', 'Fase 2', 'Fase 10', 'Zink', 'ånd']);
    expect((await listNoteTerms(note)).map((t) => t.name)).toEqual(['Beta', 'Fase 10', 'Fase 2', 'Zink', 'alfa', 'ånd']);
  });

  it('listTermNotes lists linked notes by Danish title, archived ones included', async () => {
    const { subjectId } = await makeTree();
    const term = await createTerm({ name: 'T' });
    for (const title of ['Noter 10', 'øvelse', 'Noter 2']) await linkTermToNote(term, await createNote(subjectId, null, 'note', title));
    expect((await listTermNotes(term)).map((n) => n.title)).toEqual(['Noter 2', 'Noter 10', 'øvelse']);
  });
});
