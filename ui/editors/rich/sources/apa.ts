// References and in-text citations after APA 7, in Danish. The editor, the
// assignment's sources tab and the exports all format through these
// functions, so a reference reads the same everywhere. Pure: no database.

import { compareDanish } from '../../../data/danishSort';
import type { SourceRow } from '../../../data/sources';

/** The columns the formatting reads. */
export type ApaSource = Pick<SourceRow, 'kind' | 'title' | 'authors' | 'year' | 'publisher' | 'container' | 'url' | 'pages' | 'accessed'>;

export interface Author {
  /** A person's last name, or an organisation's whole name. */
  last: string;
  first: string;
  org: boolean;
}

export interface Run {
  text: string;
  italic: boolean;
}

export const SOURCE_KINDS = [
  { id: 'book', name: 'Bog' },
  { id: 'article', name: 'Artikel' },
  { id: 'web', name: 'Hjemmeside' },
  { id: 'report', name: 'Rapport' },
  { id: 'video', name: 'Video / podcast' },
  { id: 'other', name: 'Andet' },
] as const;

export const NO_YEAR = 'u.å.';
export const NO_TITLE = 'Uden titel';

const MONTHS = [
  'januar', 'februar', 'marts', 'april', 'maj', 'juni', 'juli', 'august', 'september', 'oktober', 'november', 'december',
];

/** Entries split on ";" or line breaks; "Last, First" is a person, text without a comma an organisation. */
export function parseAuthors(text: string | null | undefined): Author[] {
  return (text ?? '')
    .split(/[;\r\n]/)
    .map((entry) => entry.trim())
    .filter((entry) => entry !== '')
    .map((entry) => {
      const comma = entry.indexOf(',');
      if (comma < 0) return { last: entry, first: '', org: true };
      return { last: entry.slice(0, comma).trim(), first: entry.slice(comma + 1).trim(), org: false };
    });
}

/** "Hans-Christian Peter" → "H.-C. P."; a stray hyphen ("Jean-") leaves no empty initial. */
export function initials(firstNames: string): string {
  return firstNames
    .split(/\s+/)
    .map((word) =>
      word
        .split('-')
        .filter((part) => part !== '')
        .map((part) => `${part[0].toUpperCase()}.`)
        .join('-'),
    )
    .filter((word) => word !== '')
    .join(' ');
}

export function yearText(source: Pick<ApaSource, 'year'>): string {
  return (source.year ?? '').trim() || NO_YEAR;
}

function referenceName(author: Author): string {
  if (author.org) return author.last;
  const short = initials(author.first);
  return short ? `${author.last}, ${short}` : author.last;
}

function referenceAuthorList(authors: Author[]): string {
  const names = authors.map(referenceName);
  if (names.length === 1) return names[0];
  const last = names[names.length - 1];
  if (names.length > 20) return `${names.slice(0, 19).join(', ')}, … ${last}`;
  return `${names.slice(0, -1).join(', ')}, & ${last}`;
}

function shortTitle(title: string): string {
  return title.length > 40 ? `${title.slice(0, 38).trim()}…` : title.trim();
}

function withPeriod(text: string): string {
  const trimmed = text.trim();
  return /[.?!]$/.test(trimmed) ? trimmed : `${trimmed}.`;
}

/** "2024-03-05…" → "5. marts 2024"; any other text as it is. */
export function danishDate(text: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(text);
  const month = match ? MONTHS[Number(match[2]) - 1] : undefined;
  if (!match || !month) return text;
  return `${Number(match[3])}. ${month} ${match[1]}`;
}

/** Trimmed, the first hyphen or en dash (with its spaces) made an en dash: "12 - 15" → "12–15". */
export function pageText(pages: string): string {
  return pages.trim().replace(/\s*[-–]\s*/, '–');
}

export function inTextCitation(source: ApaSource, page?: string | null): string {
  const authors = parseAuthors(source.authors);
  let names: string;
  if (authors.length === 0) names = `“${shortTitle(source.title ?? '') || NO_TITLE}”`;
  else if (authors.length === 1) names = authors[0].last;
  else if (authors.length === 2) names = `${authors[0].last} & ${authors[1].last}`;
  else names = `${authors[0].last} et al.`;
  const pages = (page ?? '').trim();
  return `(${names}, ${yearText(source)}${pages ? `, s. ${pageText(pages)}` : ''})`;
}

/** Adjacent runs of one style merged, inner white space runs made one space, the end trimmed. */
function tidyRuns(runs: Run[]): Run[] {
  const merged: Run[] = [];
  for (const run of runs) {
    if (run.text === '') continue;
    const previous = merged[merged.length - 1];
    if (previous && previous.italic === run.italic) previous.text += run.text;
    else merged.push({ ...run });
  }
  for (const run of merged) run.text = run.text.replace(/\s{2,}/g, ' ');
  const last = merged[merged.length - 1];
  if (last) last.text = last.text.trimEnd();
  return merged.filter((run) => run.text !== '');
}

export function referenceRuns(source: ApaSource): Run[] {
  const runs: Run[] = [];
  const plain = (text: string) => runs.push({ text, italic: false });
  const authors = parseAuthors(source.authors);
  const year = yearText(source);
  const article = source.kind === 'article';
  if (authors.length > 0) plain(`${withPeriod(referenceAuthorList(authors))} (${year}). `);
  runs.push({ text: withPeriod((source.title ?? '').trim() || NO_TITLE), italic: !article });
  plain(authors.length > 0 ? ' ' : ` (${year}). `);

  const container = (source.container ?? '').trim();
  const publisher = (source.publisher ?? '').trim();
  const pages = (source.pages ?? '').trim();
  if (article && container) {
    runs.push({ text: container, italic: true });
    plain(pages ? `, ${pageText(pages)}. ` : '. ');
  } else {
    if (container) plain(`${withPeriod(container)} `);
    if (publisher && publisher !== container) plain(`${withPeriod(publisher)} `);
    if (pages && source.kind !== 'book') plain(`s. ${pageText(pages)}. `);
  }

  const url = (source.url ?? '').trim();
  if (url) plain(source.accessed ? `Hentet ${danishDate(source.accessed)} fra ${url}` : url);
  return tidyRuns(runs);
}

export function referenceText(source: ApaSource): string {
  return referenceRuns(source)
    .map((run) => run.text)
    .join('');
}

function sortKey(source: ApaSource): string {
  const first = parseAuthors(source.authors)[0];
  return (first ? first.last : source.title ?? '').toLowerCase();
}

/** A new list in reference-list order: first author's last name (or the title), Danish collation, then year. */
export function sortSources<T extends ApaSource>(sources: readonly T[]): T[] {
  return [...sources].sort((a, b) => {
    const byName = compareDanish(sortKey(a), sortKey(b));
    if (byName !== 0) return byName;
    const ya = yearText(a);
    const yb = yearText(b);
    return ya < yb ? -1 : ya > yb ? 1 : 0;
  });
}

export function bibliographyText(sources: readonly ApaSource[]): string {
  return sortSources(sources).map(referenceText).join('\n');
}

/** The Danish name of a source kind; an unknown kind reads as "Andet". */
export function sourceKindName(kind: string): string {
  return SOURCE_KINDS.find((entry) => entry.id === kind)?.name ?? 'Andet';
}
