// Tags on notes.
// Groups: cleaning a typed name; one tag per name in any letter case, Danish
// letters included; removing tags; the lists and their order.

import { describe, expect, it } from 'vitest';
import { createNote, deleteNote } from './notes';
import { addTagToNote, cleanTagName, listAllTags, listNoteTags, removeTagFromNote } from './tags';
import { useTestDatabase } from './testing';
import { makeTree, recordChanges } from './testTree';

useTestDatabase();

async function twoNotes(): Promise<[string, string]> {
  const { subjectId } = await makeTree();
  return [await createNote(subjectId, null, 'note', 'A'), await createNote(subjectId, null, 'note', 'B')];
}

describe('cleanTagName', () => {
  const emoji = '😀'; // two UTF-16 units
  it.each([
    ['  #Biologi  ', 'Biologi'],
    ['#  Biologi', 'Biologi'],
    ['##dobbelt', '#dobbelt'],
    ['#', ''],
    ['   ', ''],
    ['x'.repeat(45), 'x'.repeat(40)],
    ['x'.repeat(39) + emoji + 'y', 'x'.repeat(39)],
    ['x'.repeat(38) + emoji + 'y', 'x'.repeat(38) + emoji],
    ['x'.repeat(39) + ' ' + 'y'.repeat(5), 'x'.repeat(39)],
  ])('%j becomes %j', (input, expected) => {
    expect(cleanTagName(input)).toBe(expected);
  });
});

describe('addTagToNote', () => {
  it('links a cleaned name, and the same tag for the name in lower case', async () => {
    const [a, b] = await twoNotes();
    await addTagToNote(a, '  #Biologi ');
    await addTagToNote(b, 'biologi');
    expect(await listNoteTags(a)).toEqual(await listNoteTags(b));
    expect((await listNoteTags(a))[0].name).toBe('Biologi');
  });

  it.each([
    ['Æble', 'æble'],
    ['øko', 'ØKO'],
    ['Århus', 'åRHUS'],
    ['Crème', 'CRÈME'],
  ])('%s and %s are one tag, spelled as first given', async (first, second) => {
    const [a, b] = await twoNotes();
    await addTagToNote(a, first);
    await addTagToNote(b, second);
    expect(await listAllTags()).toEqual([expect.objectContaining({ name: first, uses: 2 })]);
  });

  it('two adds of case variants in flight at once still make one tag', async () => {
    const [a, b] = await twoNotes();
    await Promise.all([addTagToNote(a, 'Æble'), addTagToNote(b, 'æble')]);
    expect(await listAllTags()).toHaveLength(1);
  });

  it('a duplicate link and a blank name are no errors; the blank writes nothing', async () => {
    const [a] = await twoNotes();
    await addTagToNote(a, 'Kemi');
    await addTagToNote(a, 'KEMI');
    const changes = recordChanges();
    await addTagToNote(a, ' # ');
    expect(changes).toEqual([]);
    expect(await listNoteTags(a)).toHaveLength(1);
  });

  it('publishes tag and note_tag', async () => {
    const [a] = await twoNotes();
    const changes = recordChanges();
    await addTagToNote(a, 'Fysik');
    expect(changes).toEqual([['note_tag', 'tag']]);
  });
});

describe('removing', () => {
  it('keeps a tag another note uses and deletes it with its last use', async () => {
    const [a, b] = await twoNotes();
    await addTagToNote(a, 'Fælles');
    await addTagToNote(b, 'Fælles');
    const [{ id }] = await listNoteTags(a);
    await removeTagFromNote(a, id);
    expect(await listAllTags()).toEqual([{ id, name: 'Fælles', uses: 1 }]);
    await removeTagFromNote(b, id);
    expect(await listAllTags()).toEqual([]);
  });

  it('deleting a note keeps its tags, then unused', async () => {
    const [a] = await twoNotes();
    await addTagToNote(a, 'Rest');
    await deleteNote(a);
    expect(await listAllTags()).toEqual([expect.objectContaining({ name: 'Rest', uses: 0 })]);
  });
});

describe('order', () => {
  it('a note\'s tags in Danish order; all tags by uses, then Danish order', async () => {
    const [a, b] = await twoNotes();
    for (const name of ['Uge 10', 'æble', 'Uge 2', 'Zebra']) await addTagToNote(a, name);
    await addTagToNote(b, 'Zebra');
    expect((await listNoteTags(a)).map((t) => t.name)).toEqual(['Uge 2', 'Uge 10', 'Zebra', 'æble']);
    expect((await listAllTags()).map((t) => t.name)).toEqual(['Zebra', 'Uge 2', 'Uge 10', 'æble']);
  });
});
