// The change bus: which names a statement publishes, which readers a change
// set concerns, and how listeners hear of it.

import { describe, expect, it, vi } from 'vitest';
import { isContentOnly, matchesChange, publishChanges, subscribeChanges, tablesForStatement } from './changes';

describe('tablesForStatement', () => {
  it.each([
    ['UPDATE note SET title = ?, updated_at = ? WHERE id = ?', ['note']],
    [
      'INSERT OR REPLACE INTO attachment_text (attachment_id, text, status, updated_at) SELECT id, ?, ?, ? FROM attachment WHERE id = ?',
      ['attachment_text'],
    ],
    ['DELETE FROM tag WHERE id = ? AND NOT EXISTS (SELECT 1 FROM note_tag WHERE tag_id = ?)', ['tag', 'note_tag']],
    ['delete from tag where id = ?', ['tag', 'note_tag']],
    ['insert or ignore into note_tag (note_id, tag_id) values (?, ?)', ['note_tag']],
    ['INSERT INTO setting (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value', ['setting']],
    ['\n   INSERT INTO "Note" (id) VALUES (?)', ['note']],
    ['UPDATE `assignment` SET status = ?', ['assignment']],
    ['UPDATE OR IGNORE subject SET name = ?', ['subject']],
    ['DELETE FROM plan_event WHERE id = ?', ['plan_event']],
    ['DELETE FROM setting WHERE key = ?', ['setting']],
    ['DELETE FROM folder WHERE id = ?', ['folder', 'note', 'assignment', 'assignment_link', 'cue_card', 'note_tag', 'attachment', 'attachment_text', 'term_note']],
    ['PRAGMA user_version', ['*']],
    ['WITH RECURSIVE t(id) AS (SELECT ?) DELETE FROM folder WHERE id IN t', ['*']],
    ['SELECT 1', ['*']],
  ])('%s', (sql, names) => {
    expect(tablesForStatement(sql)).toEqual(names);
  });
});

describe('matchesChange', () => {
  it.each([
    { set: ['note.content'], tables: undefined, matches: false },
    { set: ['note.content'], tables: ['note'], matches: false },
    { set: ['note.content'], tables: ['note', 'note.content'], matches: true },
    { set: ['note.content', 'tag'], tables: undefined, matches: true },
    { set: ['subject'], tables: ['note'], matches: false },
    { set: ['*'], tables: ['note'], matches: true },
    { set: ['*'], tables: [], matches: true },
    { set: ['note'], tables: [], matches: false },
  ])('$set against $tables: $matches', ({ set, tables, matches }) => {
    expect(matchesChange(new Set(set), tables)).toBe(matches);
  });

  it('tells content-only sets apart', () => {
    expect(isContentOnly(new Set(['note.content', 'cue_card.content']))).toBe(true);
    expect(isContentOnly(new Set(['note.content', 'note']))).toBe(false);
  });
});

describe('publishChanges', () => {
  it('hands one set to every listener in order of subscription, until it unsubscribes', () => {
    const heard: string[] = [];
    const first = subscribeChanges((changes) => heard.push(`first:${[...changes].join(',')}`));
    const second = subscribeChanges((changes) => heard.push(`second:${[...changes].join(',')}`));
    publishChanges(['note', 'note', 'tag']);
    first();
    publishChanges();
    second();
    publishChanges(['note']);
    expect(heard).toEqual(['first:note,tag', 'second:note,tag', 'second:*']);
  });

  it('goes on to the next listener when one throws', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const heard = vi.fn();
    const stopFailing = subscribeChanges(() => {
      throw new Error('broken panel');
    });
    const stop = subscribeChanges(heard);
    expect(() => publishChanges(['note'])).not.toThrow();
    expect(heard).toHaveBeenCalledOnce();
    stopFailing();
    stop();
  });
});
