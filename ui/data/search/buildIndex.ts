// The one search index of the interface and how it is kept current. Every
// published change marks it dirty; the next search rebuilds it incrementally.
// Names, tags and places are recomputed on every build (they change without
// an item's version changing: a renamed subject, a new tag), from reads that
// are repeated only when a published change names a table they depend on;
// body texts are read only for items whose version changed; and after
// content saves alone only the notes saved since the last build are read.
// The texts of notes and files do not stay in memory (at a whole study's
// scale they would be most of it): snippets read the texts of the results
// they show.

import { isContentOnly, subscribeChanges } from '../changes';
import { BODY, InvertedIndex, type BodyTerms, type FieldTerms } from './invertedIndex';
import {
  readAssignmentTexts, readFiles, readFileTexts, readFolders, readItems, readNoteTags, readNoteTexts,
  readNotesSavedSince, readPlaces, readTerms,
  type FileRow, type FolderRow, type ItemRow, type PlaceRow, type TagRow, type TermRow, type TextRow,
} from './searchSource';
import { countTokens, tokenize } from './tokenize';

export type SearchDocType = 'note' | 'assignment' | 'file' | 'term';

/** One indexed item, as search results show it. */
export interface SearchDoc {
  id: string;
  type: SearchDocType;
  /** The note kind for notes; the type otherwise. */
  kind: string;
  title: string;
  /** The route that opens the item. */
  href: string;
  subjectId: string;
  subjectName: string;
  subjectColor: string;
  yearName: string;
  educationName: string;
  folderPath: string[];
  assignmentId: string | null;
  assignmentTitle: string;
  tags: string[];
  /** The body text of assignments and terms; empty for notes and files, whose texts only the database keeps. */
  text: string;
  archived: boolean;
  updatedAt: string;
}

/** A document in the index: what results show, the terms of its short fields and what its body was made from. */
export interface IndexedDoc {
  readonly slot: number;
  doc: SearchDoc;
  /** Title, tags and location. */
  readonly fields: (FieldTerms | undefined)[];
  body?: BodyTerms & {
    /** Of the text, when the body was taken from a content save (see updateSavedNotes). */
    fingerprint?: number;
  };
}

const TEXT_LEFT_OUT: ReadonlySet<SearchDocType> = new Set(['note', 'file']);
const TITLE = 0;

const FOLDER_DEPTH_MAX = 64;

// A first build over a large organiser tokenises millions of words; it gives
// the page its turn every few milliseconds, so the window never freezes.
const SLICE_MS = 16;

function yieldToPage(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

// A term with no subject belongs to the glossary.
const GLOSSARY_NAME = 'Fagordbog';
const GLOSSARY_COLOR = 'lavender';

/** The rows of the last build, by what they were read with. */
interface SourceRows {
  items: ItemRow[];
  places: PlaceRow[];
  files: FileRow[];
  terms: TermRow[];
  folders: FolderRow[];
  tags: TagRow[];
}

type SourceName = keyof SourceRows;

// The tables each read depends on: a build reads again only what a published
// change can have touched, and takes the rest from the last build.
const SOURCE_TABLES: Readonly<Record<SourceName, readonly string[]>> = {
  items: ['note', 'assignment'],
  places: ['subject', 'school_year', 'education'],
  files: ['attachment', 'attachment_text', 'folder', 'note', 'assignment', 'subject', 'school_year', 'education'],
  terms: ['term', 'subject', 'school_year', 'education'],
  folders: ['folder'],
  tags: ['tag', 'note_tag'],
};

const SOURCE_READS: { readonly [name in SourceName]: () => Promise<SourceRows[name]> } = {
  items: readItems,
  places: readPlaces,
  files: readFiles,
  terms: readTerms,
  folders: readFolders,
  tags: readNoteTags,
};

export class SearchIndex {
  readonly postings = new InvertedIndex();
  readonly docs = new Map<string, IndexedDoc>();
  readonly bySlot: (IndexedDoc | undefined)[] = [];
  /** The newest note version seen by the last build; '' before the first. */
  newestNoteVersion = '';
  rows: Partial<SourceRows> = {};
  /** The note rows among `rows.items`, by id, so that content builds keep their versions current. */
  noteRows = new Map<string, ItemRow>();
}

function mustRead(index: SearchIndex, source: SourceName, changes: ReadonlySet<string> | null): boolean {
  if (!changes || changes.has('*') || !index.rows[source]) return true;
  return SOURCE_TABLES[source].some((table) => changes.has(table) || changes.has(`${table}.content`));
}

async function readSource<K extends SourceName>(index: SearchIndex, source: K, changes: ReadonlySet<string> | null): Promise<SourceRows[K]> {
  return mustRead(index, source, changes) ? SOURCE_READS[source]() : index.rows[source]!;
}

function keyOf(type: SearchDocType, id: string): string {
  return `${type}:${id}`;
}

function folderPaths(folders: readonly FolderRow[]): (folderId: string | null) => string[] {
  const byId = new Map(folders.map((folder) => [folder.id, folder]));
  const paths = new Map<string, string[]>();
  return (folderId) => {
    if (!folderId) return [];
    let path = paths.get(folderId);
    if (!path) {
      path = [];
      let current = byId.get(folderId);
      for (let step = 0; current && step < FOLDER_DEPTH_MAX; step++) {
        path.unshift(current.name);
        current = current.parent_id ? byId.get(current.parent_id) : undefined;
      }
      paths.set(folderId, path);
    }
    return path;
  };
}

function fileHref(row: FileRow): string {
  switch (row.owner_type) {
    case 'note':
      return `/notes/${row.owner_id}`;
    case 'assignment':
      return `/assignments/${row.owner_id}?tab=material`;
    case 'folder':
      return `/subjects/${row.subject_id}?folder=${row.owner_id}`;
    default:
      return `/subjects/${row.subject_id}`;
  }
}

/** An item as read, before its body: the document without text, and how to get the text. */
interface Candidate {
  key: string;
  doc: SearchDoc;
  /** The body text when it is read on every build (terms). */
  text?: string;
}

function itemCandidate(
  row: ItemRow,
  place: PlaceRow,
  assignmentTitles: ReadonlyMap<string, string>,
  pathOf: (id: string | null) => string[],
  tagsOf: Map<string, string[]>,
): Candidate {
  const isNote = row.type === 'note';
  return {
    key: keyOf(row.type, row.id),
    doc: {
      id: row.id,
      type: row.type,
      kind: row.kind,
      title: row.title,
      href: isNote ? `/notes/${row.id}` : `/assignments/${row.id}`,
      subjectId: row.subject_id,
      subjectName: place.name,
      subjectColor: place.color,
      yearName: place.year_name,
      educationName: place.education_name,
      folderPath: pathOf(row.folder_id),
      assignmentId: row.assignment_id,
      assignmentTitle: (row.assignment_id && assignmentTitles.get(row.assignment_id)) || '',
      tags: (isNote && tagsOf.get(row.id)) || [],
      text: '',
      archived: row.archived === 1 || place.archived === 1,
      updatedAt: row.version,
    },
  };
}

function fileCandidate(row: FileRow, pathOf: (id: string | null) => string[]): Candidate {
  return {
    key: keyOf('file', row.id),
    doc: {
      id: row.id,
      type: 'file',
      kind: 'file',
      title: row.file_name,
      href: fileHref(row),
      subjectId: row.subject_id,
      subjectName: row.subject_name,
      subjectColor: row.subject_color,
      yearName: row.year_name,
      educationName: row.education_name,
      folderPath: pathOf(row.folder_id),
      assignmentId: row.assignment_id,
      assignmentTitle: row.assignment_title ?? '',
      tags: [],
      text: '',
      archived: row.archived === 1,
      updatedAt: row.version,
    },
  };
}

function termCandidate(row: TermRow): Candidate {
  const glossary = !row.subject_id;
  return {
    key: keyOf('term', row.id),
    text: row.text,
    doc: {
      id: row.id,
      type: 'term',
      kind: 'term',
      title: row.name,
      href: `/terms?term=${row.id}`,
      subjectId: row.subject_id ?? '',
      subjectName: glossary ? GLOSSARY_NAME : (row.subject_name ?? ''),
      subjectColor: glossary ? GLOSSARY_COLOR : (row.subject_color ?? ''),
      yearName: row.year_name ?? '',
      educationName: row.education_name ?? '',
      folderPath: [],
      assignmentId: null,
      assignmentTitle: '',
      tags: [],
      text: '',
      archived: false,
      updatedAt: row.version,
    },
  };
}

function locationText(doc: SearchDoc): string {
  return [doc.subjectName, ...doc.folderPath, doc.assignmentTitle, doc.yearName, doc.educationName].join(' ');
}

function textsById(rows: readonly TextRow[]): Map<string, string> {
  return new Map(rows.map((row) => [row.id, row.text ?? '']));
}

/**
 * Brings the index in line with the database, reading again what `changes`
 * (the names published since the last build; null: anything) can have
 * touched. Rejects with the failing read's error and leaves the index as it
 * was (every read comes before the first change).
 */
export async function buildSearchIndex(index: SearchIndex, changes: ReadonlySet<string> | null = null): Promise<void> {
  const [items, places, files, terms, folders, tags] = await Promise.all([
    readSource(index, 'items', changes),
    readSource(index, 'places', changes),
    readSource(index, 'files', changes),
    readSource(index, 'terms', changes),
    readSource(index, 'folders', changes),
    readSource(index, 'tags', changes),
  ]);
  const pathOf = folderPaths(folders);
  const tagsOf = new Map<string, string[]>();
  for (const tag of tags) {
    const list = tagsOf.get(tag.note_id);
    if (list) list.push(tag.name);
    else tagsOf.set(tag.note_id, [tag.name]);
  }
  const placeOf = new Map(places.map((place) => [place.id, place]));
  const assignmentTitles = new Map(items.filter((row) => row.type === 'assignment').map((row) => [row.id, row.title]));
  const candidates = [
    // An item whose subject is gone (the schema's cascades prevent it) is left out, as a join would.
    ...items.flatMap((row) => {
      const place = placeOf.get(row.subject_id);
      return place ? [itemCandidate(row, place, assignmentTitles, pathOf, tagsOf)] : [];
    }),
    ...files.map((row) => fileCandidate(row, pathOf)),
    ...terms.map(termCandidate),
  ];

  const changed = (candidate: Candidate) => index.docs.get(candidate.key)?.doc.updatedAt !== candidate.doc.updatedAt;
  const changedIds = (type: SearchDocType) =>
    candidates.filter((candidate) => candidate.doc.type === type && changed(candidate)).map((candidate) => candidate.doc.id);
  const [noteTexts, assignmentTexts, fileTexts] = await Promise.all([
    readNoteTexts(changedIds('note')), readAssignmentTexts(changedIds('assignment')), readFileTexts(changedIds('file')),
  ]);
  const readTexts: Record<SearchDocType, Map<string, string>> = {
    note: textsById(noteTexts),
    assignment: textsById(assignmentTexts),
    file: textsById(fileTexts),
    term: new Map(),
  };

  if (index.rows.items !== items) index.noteRows = new Map(items.filter((row) => row.type === 'note').map((row) => [row.id, row]));
  index.rows = { items, places, files, terms, folders, tags };

  // Searches wait for the build to finish, so none sees the index half done.
  const { postings } = index;
  // Most documents share their tags and their place with others: one list each.
  const shared = new Map<string, FieldTerms>();
  const sharedTerms = (source: string) => {
    let terms = shared.get(source);
    if (!terms) shared.set(source, (terms = postings.fieldTerms(tokenize(source), source)));
    return terms;
  };
  const seen = new Set<string>();
  let newest = '';
  let sliceStart = performance.now();
  for (const candidate of candidates) {
    if (performance.now() - sliceStart > SLICE_MS) {
      await yieldToPage();
      sliceStart = performance.now();
    }
    seen.add(candidate.key);
    const { doc } = candidate;
    const stored = index.docs.get(candidate.key);
    const bodyRead = candidate.text ?? (changed(candidate) ? (readTexts[doc.type].get(doc.id) ?? '') : undefined);
    doc.text = bodyRead === undefined ? (stored?.doc.text ?? '') : keptText(doc.type, bodyRead);

    const entry: IndexedDoc = stored ?? { slot: postings.addDocument(), doc, fields: new Array<FieldTerms | undefined>(BODY) };
    entry.doc = doc;
    const sources = [doc.title, doc.tags.join('\n'), locationText(doc)];
    sources.forEach((source, field) => {
      const before = entry.fields[field];
      if (before?.source === source) return;
      const after = field === TITLE ? postings.fieldTerms(tokenize(source), source) : sharedTerms(source);
      postings.setField(entry.slot, field, before, after);
      entry.fields[field] = after;
    });
    // Terms are read whole every time, so their text tells whether the body
    // changed; everything else is read only when its version changed.
    if (bodyRead !== undefined) setBody(postings, entry, bodyRead, doc.type === 'term' ? doc.text : doc.updatedAt);
    if (doc.type === 'note' && doc.updatedAt > newest) newest = doc.updatedAt;
    if (!stored) {
      index.docs.set(candidate.key, entry);
      index.bySlot[entry.slot] = entry;
    }
  }
  for (const [key, entry] of index.docs) {
    if (seen.has(key)) continue;
    postings.removeDocument(entry.slot, entry.fields);
    index.bySlot[entry.slot] = undefined;
    index.docs.delete(key);
  }
  index.newestNoteVersion = newest;
  postings.commit();
}

function keptText(type: SearchDocType, text: string): string {
  return TEXT_LEFT_OUT.has(type) ? '' : text;
}

/** Retokenises the body unless it was made from the same source (or `always`). */
function setBody(postings: InvertedIndex, entry: IndexedDoc, text: string, source: string, always = false): void {
  if (!always && entry.body?.source === source) return;
  const terms = postings.idsOf(countTokens(text));
  postings.setBody(entry.slot, terms);
  entry.body = { length: terms.length, source };
}

/** A 32-bit FNV-1a hash of the text, to tell two texts saved under one version apart. */
function fingerprint(text: string): number {
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193);
  return hash >>> 0;
}

// How far before the newest version seen a content build looks, so that a
// save stamped by a clock that went back a little is not missed.
const CLOCK_SLACK_MS = 5 * 60_000;

function slackBefore(version: string): string {
  const time = Date.parse(version);
  return Number.isFinite(time) ? new Date(time - CLOCK_SLACK_MS).toISOString() : '';
}

/**
 * After content saves only (an editor's autosave), nothing but note texts
 * and versions can have changed: reads the notes saved since the last build
 * and updates their bodies. Rejects like buildSearchIndex.
 */
export async function updateSavedNotes(index: SearchIndex): Promise<void> {
  const saved = await readNotesSavedSince(slackBefore(index.newestNoteVersion));
  for (const row of saved) {
    const entry = index.docs.get(keyOf('note', row.id));
    // A note the last build did not index is not a content save's to add.
    if (!entry) continue;
    const text = row.text ?? '';
    // Two saves in one millisecond share a version, so the text decides.
    const print = fingerprint(text);
    if (entry.doc.updatedAt === row.version && entry.body?.fingerprint === print) continue;
    entry.doc = { ...entry.doc, updatedAt: row.version, text: keptText('note', text) };
    const source = index.noteRows.get(row.id);
    if (source) source.version = row.version;
    setBody(index.postings, entry, text, row.version, true);
    entry.body!.fingerprint = print;
    if (row.version > index.newestNoteVersion) index.newestNoteVersion = row.version;
  }
  index.postings.commit();
}

let current = new SearchIndex();
let dirty = true;
let building: Promise<void> | null = null;
// What was published since the last build began; null: build everything.
let pending: Set<string> | null = null;

// Any change at all, content-only saves included, may change what a search finds.
subscribeChanges((changes) => {
  dirty = true;
  for (const name of changes) pending?.add(name);
});

function build(index: SearchIndex): Promise<void> {
  const changes = pending;
  pending = new Set();
  if (changes && changes.size > 0 && isContentOnly(changes)) return updateSavedNotes(index);
  return buildSearchIndex(index, changes);
}

/**
 * The index, current as of the last published change. Concurrent callers
 * share one build; a change that arrives during a build makes the waiting
 * callers build once more. Rejects when a build fails (the next call tries
 * again).
 */
export async function ensureIndex(): Promise<SearchIndex> {
  for (;;) {
    if (building) {
      await building;
      continue;
    }
    if (!dirty) return current;
    dirty = false;
    const index = current;
    building = build(index)
      .catch((error: unknown) => {
        dirty = true;
        pending = null;
        throw error;
      })
      .finally(() => {
        building = null;
      });
  }
}

/** Tests start from an empty index. */
export function resetSearchIndexForTesting(): void {
  current = new SearchIndex();
  dirty = true;
  building = null;
  pending = null;
}
