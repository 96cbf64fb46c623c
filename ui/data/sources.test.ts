// The source library.
// Groups: create (defaults, trimming, the link in the same batch); update of
// the known fields only; links to assignments and their order.

import { describe, expect, it } from 'vitest';
import { createAssignment } from './assignments';
import {
  createSource,
  deleteSource,
  linkSourceToAssignment,
  listAssignmentSources,
  listSources,
  unlinkSourceFromAssignment,
  updateSource,
  type SourceFields,
} from './sources';
import { useTestDatabase } from './testing';
import { makeTree, recordChanges, setColumn } from './testTree';

const db = useTestDatabase();

async function assignment(): Promise<string> {
  const { subjectId } = await makeTree();
  return createAssignment({ subjectId, title: 'Opgave' });
}

describe('createSource', () => {
  it.each<[string, SourceFields, Partial<Record<string, unknown>>]>([
    ['without a kind: web', { title: 'Side' }, { kind: 'web', authors: '', accessed: null }],
    ['with an empty kind: empty', { kind: '', title: 'Side' }, { kind: '' }],
    ['with spaces around the title: trimmed', { kind: 'book', title: '  Bogen ', accessed: '2024-05-01' }, { title: 'Bogen', accessed: '2024-05-01' }],
  ])('%s', async (_, fields, stored) => {
    const id = await createSource(fields);
    expect((await listSources()).find((s) => s.id === id)).toMatchObject(stored);
  });

  it('links to the assignment in the same batch', async () => {
    const a = await assignment();
    const changes = recordChanges();
    const id = await createSource({ title: 'S' }, a);
    expect(changes).toEqual([['assignment_source', 'source']]);
    expect((await listAssignmentSources(a)).map((s) => s.id)).toEqual([id]);
  });
});

describe('updateSource', () => {
  it('sets only the fields present, trimmed; accessed may be cleared', async () => {
    const id = await createSource({ title: 'T', authors: 'A', accessed: '2024-01-01' });
    await updateSource(id, { title: ' Ny ', accessed: null });
    expect((await listSources())[0]).toMatchObject({ title: 'Ny', authors: 'A', accessed: null });
  });

  it('a patch with none of the fields neither writes nor publishes', async () => {
    const id = await createSource({ title: 'T' });
    const changes = recordChanges();
    await updateSource(id, { id: 'x', created_at: 'y' } as unknown as SourceFields);
    expect(changes).toEqual([]);
  });
});

describe('links', () => {
  it('a second link keeps the first and its time, so the order stays', async () => {
    const a = await assignment();
    const first = await createSource({ title: '1' });
    const second = await createSource({ title: '2' });
    await linkSourceToAssignment(a, first);
    await db().execute("UPDATE assignment_source SET created_at = '2000-01-01T00:00:00.000Z'");
    await linkSourceToAssignment(a, second);
    await linkSourceToAssignment(a, first);
    expect((await listAssignmentSources(a)).map((s) => s.id)).toEqual([first, second]);
  });

  it('unlinking and deleting a source remove the link', async () => {
    const a = await assignment();
    const s = await createSource({ title: 'S' }, a);
    await unlinkSourceFromAssignment(a, s);
    expect(await listAssignmentSources(a)).toEqual([]);
    await linkSourceToAssignment(a, s);
    await deleteSource(s);
    expect(await db().select('SELECT * FROM assignment_source')).toEqual([]);
  });

  it('the library lists the most recently changed first', async () => {
    const old = await createSource({ title: 'Gammel' });
    await createSource({ title: 'Ny' });
    await setColumn(db(), 'source', old, 'updated_at', '2000-01-01T00:00:00.000Z');
    expect((await listSources()).map((s) => s.title)).toEqual(['Ny', 'Gammel']);
  });
});
