// The database file's schema, built by an ordered list of steps. Step i (from
// 0) takes a database from version i to i + 1; the version reached is kept in
// PRAGMA user_version, which the host's backup and restore also compare
// against, so a step once shipped must never change.

export type MigrationStep = readonly string[];

const step1: MigrationStep = [
  `CREATE TABLE IF NOT EXISTS setting (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
  )`,
  `CREATE TABLE IF NOT EXISTS education (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    sort INTEGER NOT NULL DEFAULT 0,
    archived_at TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
  )`,
  `CREATE TABLE IF NOT EXISTS school_year (
    id TEXT PRIMARY KEY,
    education_id TEXT NOT NULL REFERENCES education(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    sort INTEGER NOT NULL DEFAULT 0,
    archived_at TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
  )`,
  'CREATE INDEX IF NOT EXISTS idx_school_year_education ON school_year (education_id)',
  `CREATE TABLE IF NOT EXISTS subject (
    id TEXT PRIMARY KEY,
    school_year_id TEXT NOT NULL REFERENCES school_year(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    color TEXT NOT NULL DEFAULT 'sky',
    icon TEXT NOT NULL DEFAULT 'book',
    archived_at TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
  )`,
  'CREATE INDEX IF NOT EXISTS idx_subject_year ON subject (school_year_id)',
  `CREATE TABLE IF NOT EXISTS folder (
    id TEXT PRIMARY KEY,
    subject_id TEXT NOT NULL REFERENCES subject(id) ON DELETE CASCADE,
    parent_id TEXT REFERENCES folder(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
  )`,
  'CREATE INDEX IF NOT EXISTS idx_folder_subject ON folder (subject_id)',
  'CREATE INDEX IF NOT EXISTS idx_folder_parent ON folder (parent_id)',
  `CREATE TABLE IF NOT EXISTS note (
    id TEXT PRIMARY KEY,
    subject_id TEXT NOT NULL REFERENCES subject(id) ON DELETE CASCADE,
    folder_id TEXT REFERENCES folder(id) ON DELETE CASCADE,
    kind TEXT NOT NULL DEFAULT 'note',
    title TEXT NOT NULL,
    content_json TEXT NOT NULL DEFAULT '',
    content_text TEXT NOT NULL DEFAULT '',
    archived_at TEXT,
    opened_at TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
  )`,
  'CREATE INDEX IF NOT EXISTS idx_note_subject ON note (subject_id)',
  'CREATE INDEX IF NOT EXISTS idx_note_folder ON note (folder_id)',
  `CREATE TABLE IF NOT EXISTS assignment (
    id TEXT PRIMARY KEY,
    subject_id TEXT NOT NULL REFERENCES subject(id) ON DELETE CASCADE,
    title TEXT NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    content_json TEXT NOT NULL DEFAULT '',
    content_text TEXT NOT NULL DEFAULT '',
    status TEXT NOT NULL DEFAULT 'active',
    due_date TEXT,
    opened_at TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
  )`,
  'CREATE INDEX IF NOT EXISTS idx_assignment_subject ON assignment (subject_id)',
  // The owner is polymorphic (note, assignment, folder or subject), so it has
  // no foreign key; the data layer removes orphans after deleting an owner.
  `CREATE TABLE IF NOT EXISTS attachment (
    id TEXT PRIMARY KEY,
    owner_type TEXT NOT NULL,
    owner_id TEXT NOT NULL,
    file_name TEXT NOT NULL,
    mime TEXT NOT NULL,
    size INTEGER NOT NULL,
    storage_path TEXT NOT NULL,
    created_at TEXT NOT NULL
  )`,
  'CREATE INDEX IF NOT EXISTS idx_attachment_owner ON attachment (owner_type, owner_id)',
  `CREATE TABLE IF NOT EXISTS tag (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE
  )`,
  `CREATE TABLE IF NOT EXISTS note_tag (
    note_id TEXT NOT NULL REFERENCES note(id) ON DELETE CASCADE,
    tag_id TEXT NOT NULL REFERENCES tag(id) ON DELETE CASCADE,
    PRIMARY KEY (note_id, tag_id)
  )`,
];

// An assignment's text becomes a note of its own. The old content columns of
// assignment stay in the table; nothing reads them afterwards.
const step2: MigrationStep = [
  'ALTER TABLE note ADD COLUMN assignment_id TEXT REFERENCES assignment(id) ON DELETE CASCADE',
  'CREATE INDEX IF NOT EXISTS idx_note_assignment ON note(assignment_id)',
  'ALTER TABLE assignment ADD COLUMN main_note_id TEXT REFERENCES note(id) ON DELETE SET NULL',
  `CREATE TABLE IF NOT EXISTS assignment_link (
    assignment_id TEXT NOT NULL REFERENCES assignment(id) ON DELETE CASCADE,
    note_id TEXT NOT NULL REFERENCES note(id) ON DELETE CASCADE,
    sort INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    PRIMARY KEY (assignment_id, note_id)
  )`,
  'CREATE INDEX IF NOT EXISTS idx_assignment_link_note ON assignment_link (note_id)',
  `INSERT INTO note (id, subject_id, folder_id, assignment_id, kind, title, content_json, content_text, created_at, updated_at, opened_at)
    SELECT 'text-' || a.id, a.subject_id, NULL, a.id, 'document', a.title, a.content_json, a.content_text, a.created_at, a.updated_at, a.opened_at
    FROM assignment a`,
  "UPDATE assignment SET main_note_id = 'text-' || id",
];

const step3: MigrationStep = [
  `CREATE TABLE IF NOT EXISTS cue_card (
    id TEXT PRIMARY KEY,
    deck_id TEXT REFERENCES note(id) ON DELETE CASCADE,
    slide_id TEXT,
    assignment_id TEXT REFERENCES assignment(id) ON DELETE CASCADE,
    anchor TEXT,
    sort INTEGER NOT NULL DEFAULT 0,
    content TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    CHECK (deck_id IS NOT NULL OR assignment_id IS NOT NULL)
  )`,
  'CREATE INDEX IF NOT EXISTS idx_cue_card_deck ON cue_card (deck_id)',
  'CREATE INDEX IF NOT EXISTS idx_cue_card_assignment ON cue_card (assignment_id)',
];

const step4: MigrationStep = [
  `CREATE TABLE IF NOT EXISTS source (
    id TEXT PRIMARY KEY,
    kind TEXT NOT NULL DEFAULT 'web',
    title TEXT NOT NULL DEFAULT '',
    authors TEXT NOT NULL DEFAULT '',
    year TEXT NOT NULL DEFAULT '',
    publisher TEXT NOT NULL DEFAULT '',
    container TEXT NOT NULL DEFAULT '',
    url TEXT NOT NULL DEFAULT '',
    pages TEXT NOT NULL DEFAULT '',
    accessed TEXT,
    note TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
  )`,
  `CREATE TABLE IF NOT EXISTS assignment_source (
    assignment_id TEXT NOT NULL REFERENCES assignment(id) ON DELETE CASCADE,
    source_id TEXT NOT NULL REFERENCES source(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL,
    PRIMARY KEY (assignment_id, source_id)
  )`,
  'CREATE INDEX IF NOT EXISTS idx_assignment_source_source ON assignment_source (source_id)',
];

const step5: MigrationStep = [
  `CREATE TABLE IF NOT EXISTS plan_event (
    id TEXT PRIMARY KEY,
    education_id TEXT NOT NULL REFERENCES education(id) ON DELETE CASCADE,
    subject_id TEXT REFERENCES subject(id) ON DELETE SET NULL,
    assignment_id TEXT REFERENCES assignment(id) ON DELETE CASCADE,
    kind TEXT NOT NULL DEFAULT 'study',
    title TEXT NOT NULL,
    date TEXT NOT NULL,
    start_time TEXT,
    end_time TEXT,
    note TEXT NOT NULL DEFAULT '',
    done INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
  )`,
  'CREATE INDEX IF NOT EXISTS idx_plan_event_date ON plan_event (education_id, date)',
];

const step6: MigrationStep = [
  `CREATE TABLE IF NOT EXISTS attachment_text (
    attachment_id TEXT PRIMARY KEY REFERENCES attachment(id) ON DELETE CASCADE,
    text TEXT NOT NULL DEFAULT '',
    status TEXT NOT NULL DEFAULT 'ok',
    updated_at TEXT NOT NULL
  )`,
  `CREATE TABLE IF NOT EXISTS term (
    id TEXT PRIMARY KEY,
    subject_id TEXT REFERENCES subject(id) ON DELETE SET NULL,
    name TEXT NOT NULL,
    definition TEXT NOT NULL DEFAULT '',
    explanation TEXT NOT NULL DEFAULT '',
    example TEXT NOT NULL DEFAULT '',
    related TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
  )`,
  `CREATE TABLE IF NOT EXISTS term_note (
    term_id TEXT NOT NULL REFERENCES term(id) ON DELETE CASCADE,
    note_id TEXT NOT NULL REFERENCES note(id) ON DELETE CASCADE,
    PRIMARY KEY (term_id, note_id)
  )`,
  'CREATE INDEX IF NOT EXISTS idx_term_note_note ON term_note (note_id)',
];

/** The steps in order; each is a list of single statements without parameters. */
export const MIGRATIONS: readonly MigrationStep[] = [step1, step2, step3, step4, step5, step6];

/**
 * The schema version this interface writes: the number of steps. Must match
 * kSchemaVersion in src/db/schema_version.h: the host opens a file of any
 * other version read-only.
 */
export const SCHEMA_VERSION = 6;

/**
 * Indexes the lists and counts need that no shipped step makes. They are
 * created when missing at every open rather than in a new step, so the
 * version stays 6 and an older app still opens the file (it ignores them).
 */
export const LIST_INDEXES: ReadonlyArray<{ name: string; on: string }> = [
  // Note lists leave assignment texts out, and deleting a note clears its
  // assignment's reference: both look assignments up by main text.
  { name: 'idx_assignment_main_note', on: 'assignment (main_note_id)' },
  // Per-subject counts, read from the index alone.
  { name: 'idx_assignment_subject_status', on: 'assignment (subject_id, status)' },
  { name: 'idx_note_subject_counted', on: 'note (subject_id, archived_at, assignment_id)' },
  // The newest notes of a scope, picked in order per subject without
  // reading the notes themselves.
  { name: 'idx_note_subject_opened', on: 'note (subject_id, archived_at, opened_at, id)' },
  { name: 'idx_note_subject_created', on: 'note (subject_id, archived_at, created_at, id)' },
  // The search index reads the notes saved since its last build without
  // walking every note row (their texts lie before updated_at in the row).
  { name: 'idx_note_updated_at', on: 'note (updated_at)' },
];
