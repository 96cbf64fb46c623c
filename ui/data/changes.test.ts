// The change bus: which names a statement publishes, the cascade map against
// the schema's foreign keys, which readers a change set concerns, and how
// listeners hear of it.

import { describe, expect, it, vi } from 'vitest';
import {
  CASCADE_TABLES,
  isContentOnly,
  matchesChange,
  publishChanges,
  subscribeChanges,
  tablesForStatement,
} from './changes';
import { useTestDatabase } from './testing';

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

describe('CASCADE_TABLES', () => {
  const db = useTestDatabase();
  // Attachments name these owners without a foreign key; the data layer
  // removes an owner's attachments after the delete.
  const ATTACHMENT_OWNERS = ['note', 'assignment', 'folder', 'subject'];

  /** For each table, what a delete from it changes elsewhere, read from the migrated schema. */
  async function cascadesOfSchema(): Promise<Record<string, string[]>> {
    const tables = await db().select<{ name: string }>(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
    );
    const children = new Map<string, { table: string; onDelete: string }[]>();
    for (const { name } of tables) {
      for (const key of await db().select<{ table: string; on_delete: string }>(`PRAGMA foreign_key_list(${name})`)) {
        children.set(key.table, [...(children.get(key.table) ?? []), { table: name, onDelete: key.on_delete }]);
      }
    }
    // A cleared reference changes its row; only a deleted row goes further.
    const reach = (table: string, into: Set<string>, deleted = new Set([table])) => {
      for (const child of children.get(table) ?? []) {
        if (child.onDelete === 'SET NULL') into.add(child.table);
        if (child.onDelete !== 'CASCADE') continue;
        into.add(child.table);
        if (!deleted.has(child.table)) {
          deleted.add(child.table);
          reach(child.table, into, deleted);
        }
      }
    };
    const map: Record<string, string[]> = {};
    for (const { name } of tables) {
      const changed = new Set<string>();
      reach(name, changed);
      if ([name, ...changed].some((table) => ATTACHMENT_OWNERS.includes(table))) {
        changed.add('attachment');
        reach('attachment', changed);
      }
      changed.delete(name);
      if (changed.size > 0) map[name] = [...changed].sort();
    }
    return map;
  }

  it('names every table that the foreign keys and the attachment clean-up reach, and no other', async () => {
    const listed = Object.fromEntries(Object.entries(CASCADE_TABLES).map(([table, names]) => [table, [...names].sort()]));
    expect(listed).toEqual(await cascadesOfSchema());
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
