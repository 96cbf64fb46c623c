// Speaker cue cards. A card hangs on a slide of a presentation note or on an
// anchor in an assignment's text; the cards of one place are its group,
// ordered by `sort` from 0.

import { nowIso, newId, query, writeBatch, writeContent } from './db';

export interface CueCardRow {
  id: string;
  deck_id: string | null;
  slide_id: string | null;
  assignment_id: string | null;
  anchor: string | null;
  sort: number;
  content: string;
  created_at: string;
  updated_at: string;
}

export type CueCardPlace =
  | { deckId: string; slideId: string | null }
  | { assignmentId: string; anchor: string | null };

export type CueCardTarget = { slideId: string | null } | { anchor: string | null };

export function listDeckCards(deckId: string): Promise<CueCardRow[]> {
  return query<CueCardRow>('SELECT * FROM cue_card WHERE deck_id = ? ORDER BY sort, created_at', [deckId]);
}

/** Cards on the assignment's anchors and on the slides of presentations it owns or links as material. */
export function listAssignmentCards(assignmentId: string): Promise<CueCardRow[]> {
  return query<CueCardRow>(
    `SELECT * FROM cue_card WHERE assignment_id = ?1 OR deck_id IN (
      SELECT id FROM note WHERE assignment_id = ?1 AND kind = 'presentation'
      UNION
      SELECT n.id FROM assignment_link l JOIN note n ON n.id = l.note_id WHERE l.assignment_id = ?1 AND n.kind = 'presentation'
    ) ORDER BY sort, created_at`,
    [assignmentId],
  );
}

/**
 * Appends a card at the end of its group. The next sort number is read in
 * the insert itself, so two quick creates never share one.
 */
export async function createCueCard(place: CueCardPlace, content = ''): Promise<string> {
  const onDeck = 'deckId' in place;
  const deckId = onDeck ? place.deckId : null;
  const slideId = onDeck ? place.slideId : null;
  const assignmentId = onDeck ? null : place.assignmentId;
  const anchor = onDeck ? null : place.anchor;
  const id = newId();
  const now = nowIso();
  await writeBatch([
    `INSERT INTO cue_card (id, deck_id, slide_id, assignment_id, anchor, sort, content, created_at, updated_at)
      SELECT ?1, ?2, ?3, ?4, ?5, COALESCE(MAX(sort), -1) + 1, ?6, ?7, ?7 FROM cue_card
      WHERE COALESCE(deck_id, '') = COALESCE(?2, '') AND COALESCE(slide_id, '') = COALESCE(?3, '')
      AND COALESCE(assignment_id, '') = COALESCE(?4, '') AND COALESCE(anchor, '') = COALESCE(?5, '')`,
    [id, deckId, slideId, assignmentId, anchor, content, now],
  ]);
  return id;
}

/** The card's text; publishes only "cue_card.content". */
export function saveCueCardContent(id: string, content: string): Promise<void> {
  return writeContent('cue_card', ['UPDATE cue_card SET content = ?, updated_at = ? WHERE id = ?', [content, nowIso(), id]]);
}

/** Moves the card to another slide or anchor; its sort number stays. */
export function moveCueCard(id: string, target: CueCardTarget): Promise<void> {
  if ('slideId' in target) {
    return writeBatch(['UPDATE cue_card SET slide_id = ?, updated_at = ? WHERE id = ?', [target.slideId, nowIso(), id]]);
  }
  return writeBatch(['UPDATE cue_card SET anchor = ?, updated_at = ? WHERE id = ?', [target.anchor, nowIso(), id]]);
}

/** Gives each card its position in the list as sort number; `updated_at` stays. */
export function reorderCueCards(ids: readonly string[]): Promise<void> {
  return writeBatch(...ids.map((id, index) => ['UPDATE cue_card SET sort = ? WHERE id = ?', [index, id]] as const));
}

export function deleteCueCard(id: string): Promise<void> {
  return writeBatch(['DELETE FROM cue_card WHERE id = ?', [id]]);
}
