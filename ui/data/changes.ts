// The change bus: after a write has committed, the names of what it touched
// are published so that lists, counts and panels reload by themselves. A name
// is a table (`note`), a table's content alone (`note.content`, published by
// editor saves so that lists do not reload on every keystroke save), or `*`
// for "anything may have changed".

export type ChangeSet = ReadonlySet<string>;
export type ChangeListener = (changes: ChangeSet) => void;

const EVERYTHING = '*';
const CONTENT_SUFFIX = '.content';

/**
 * What a delete from a table takes with it in other tables, through the
 * schema's cascades or the data layer's clean-up, and so also publishes.
 */
export const CASCADE_TABLES: Readonly<Record<string, readonly string[]>> = {
  education: [
    'school_year', 'subject', 'folder', 'note', 'assignment', 'assignment_link', 'assignment_source',
    'cue_card', 'plan_event', 'note_tag', 'attachment', 'attachment_text', 'term', 'term_note',
  ],
  school_year: [
    'subject', 'folder', 'note', 'assignment', 'assignment_link', 'assignment_source', 'cue_card',
    'plan_event', 'note_tag', 'attachment', 'attachment_text', 'term', 'term_note',
  ],
  subject: [
    'folder', 'note', 'assignment', 'assignment_link', 'assignment_source', 'cue_card', 'plan_event',
    'note_tag', 'attachment', 'attachment_text', 'term', 'term_note',
  ],
  folder: ['note', 'assignment', 'assignment_link', 'cue_card', 'note_tag', 'attachment', 'attachment_text', 'term_note'],
  note: ['assignment', 'assignment_link', 'cue_card', 'note_tag', 'attachment', 'attachment_text', 'term_note'],
  assignment: [
    'note', 'assignment_link', 'assignment_source', 'cue_card', 'plan_event', 'note_tag', 'attachment',
    'attachment_text', 'term_note',
  ],
  source: ['assignment_source'],
  attachment: ['attachment_text'],
  term: ['term_note'],
  tag: ['note_tag'],
};

// INSERT [OR <conflict>] INTO, UPDATE [OR <conflict>], DELETE FROM, then the
// table name, optionally quoted. UPDATE OR <conflict> is valid SQLite too;
// without it the word OR would be taken for the table.
const WRITE_TARGET =
  /^\s*(?:(INSERT)(?:\s+OR\s+\w+)?\s+INTO|(UPDATE)(?:\s+OR\s+\w+)?|(DELETE)\s+FROM)\s+["`]?(\w+)/i;

/** The change names of one statement; `*` when its target cannot be read. */
export function tablesForStatement(sql: string): string[] {
  const match = WRITE_TARGET.exec(sql);
  if (!match) return [EVERYTHING];
  const table = match[4].toLowerCase();
  if (match[3]) return [table, ...(CASCADE_TABLES[table] ?? [])];
  return [table];
}

const listeners: ChangeListener[] = [];
let published = 0;

/**
 * How many change sets have been published so far: a reader that read ahead
 * of its subscription compares it to know whether it may have missed one.
 */
export function changeCount(): number {
  return published;
}

/** Adds a listener; answers the function that removes it again. */
export function subscribeChanges(listener: ChangeListener): () => void {
  const entry: ChangeListener = (changes) => listener(changes);
  listeners.push(entry);
  return () => {
    const index = listeners.indexOf(entry);
    if (index >= 0) listeners.splice(index, 1);
  };
}

/**
 * Tells every listener, in order of subscription, about one change set. The
 * write behind it has already committed, so one failing listener must neither
 * keep the others from hearing of it nor make the write look failed.
 */
export function publishChanges(names: readonly string[] = [EVERYTHING]): void {
  const changes: ChangeSet = new Set(names);
  published += 1;
  for (const listener of [...listeners]) {
    try {
      listener(changes);
    } catch (error) {
      console.error('Change listener failed', error);
    }
  }
}

/** True when the set only tells of content saves. */
export function isContentOnly(changes: ChangeSet): boolean {
  for (const name of changes) if (!name.endsWith(CONTENT_SUFFIX)) return false;
  return true;
}

/**
 * Whether a change set concerns a reader: always for `*`; with a list of
 * names, when the set holds one of them; without one, for anything but
 * content saves.
 */
export function matchesChange(changes: ChangeSet, tables?: readonly string[]): boolean {
  if (changes.has(EVERYTHING)) return true;
  if (tables) return tables.some((name) => changes.has(name));
  for (const name of changes) if (!name.endsWith(CONTENT_SUFFIX)) return true;
  return false;
}
