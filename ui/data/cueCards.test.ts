// Cue cards on slides and assignment anchors.
// Groups: sort numbers per group (also for creates in flight at once);
// which cards an assignment shows; moving, reordering, saving, deleting.

import { describe, expect, it } from 'vitest';
import { createAssignment, linkNoteToAssignment } from './assignments';
import {
  createCueCard,
  deleteCueCard,
  listAssignmentCards,
  listDeckCards,
  moveCueCard,
  reorderCueCards,
  saveCueCardContent,
} from './cueCards';
import { createNote } from './notes';
import { useTestDatabase } from './testing';
import { makeTree, recordChanges } from './testTree';

useTestDatabase();

async function deck(): Promise<{ subjectId: string; deckId: string }> {
  const { subjectId } = await makeTree();
  return { subjectId, deckId: await createNote(subjectId, null, 'presentation', 'Slides') };
}

describe('sort numbers', () => {
  it('start at 0 per slide and count up', async () => {
    const { deckId } = await deck();
    const a = await createCueCard({ deckId, slideId: 's1' }, 'a');
    const b = await createCueCard({ deckId, slideId: 's1' }, 'b');
    const c = await createCueCard({ deckId, slideId: 's2' }, 'c');
    const sorts = Object.fromEntries((await listDeckCards(deckId)).map((card) => [card.id, card.sort]));
    expect(sorts).toEqual({ [a]: 0, [b]: 1, [c]: 0 });
  });

  it('creates in flight at once get distinct numbers, on a slide and on an anchor', async () => {
    const { subjectId, deckId } = await deck();
    const assignmentId = await createAssignment({ subjectId, title: 'Opgave' });
    await Promise.all([0, 1, 2].map(() => createCueCard({ deckId, slideId: 's1' })));
    await Promise.all([0, 1, 2].map(() => createCueCard({ assignmentId, anchor: null })));
    for (const cards of [await listDeckCards(deckId), (await listAssignmentCards(assignmentId)).filter((c) => c.assignment_id)]) {
      expect(cards.map((card) => card.sort).sort()).toEqual([0, 1, 2]);
    }
  });
});

describe('listAssignmentCards', () => {
  it('holds cards on anchors, on owned presentations and on presentations linked as material', async () => {
    const { subjectId, deckId: linked } = await deck();
    const assignmentId = await createAssignment({ subjectId, title: 'Opgave' });
    const owned = await createNote(subjectId, null, 'presentation', 'Egen', assignmentId);
    const unrelated = await createNote(subjectId, null, 'presentation', 'Fremmed');
    await linkNoteToAssignment(assignmentId, linked);
    const onAnchor = await createCueCard({ assignmentId, anchor: 'p3' });
    const onOwned = await createCueCard({ deckId: owned, slideId: 's' });
    const onLinked = await createCueCard({ deckId: linked, slideId: 's' });
    await createCueCard({ deckId: unrelated, slideId: 's' });
    expect((await listAssignmentCards(assignmentId)).map((c) => c.id).sort()).toEqual([onAnchor, onOwned, onLinked].sort());
  });
});

describe('changing cards', () => {
  it('a move keeps the sort number; reorder gives list positions without touching updated_at', async () => {
    const { deckId } = await deck();
    const a = await createCueCard({ deckId, slideId: 's1' });
    const b = await createCueCard({ deckId, slideId: 's1' });
    await moveCueCard(b, { slideId: 's2' });
    expect((await listDeckCards(deckId)).find((c) => c.id === b)).toMatchObject({ slide_id: 's2', sort: 1 });
    const before = (await listDeckCards(deckId)).map((c) => c.updated_at);
    await reorderCueCards([b, a]);
    const after = await listDeckCards(deckId);
    expect(after.map((c) => [c.id, c.sort])).toEqual([[b, 0], [a, 1]]);
    expect(after.map((c) => c.updated_at).sort()).toEqual(before.sort());
  });

  it('moves an anchor card to another anchor', async () => {
    const { subjectId } = await deck();
    const assignmentId = await createAssignment({ subjectId, title: 'Opgave' });
    const card = await createCueCard({ assignmentId, anchor: 'a' });
    await moveCueCard(card, { anchor: 'b' });
    expect((await listAssignmentCards(assignmentId))[0]).toMatchObject({ anchor: 'b', deck_id: null, slide_id: null });
  });

  it('saving text publishes only cue_card.content; create and delete publish cue_card', async () => {
    const { deckId } = await deck();
    const changes = recordChanges();
    const id = await createCueCard({ deckId, slideId: 's' });
    await saveCueCardContent(id, 'Husk at smile');
    await deleteCueCard(id);
    expect(changes).toEqual([['cue_card'], ['cue_card.content'], ['cue_card']]);
  });
});
