// What the text check reports: a finding over a stretch of the checked text,
// and the shown form with its place and context for the panel.

export type FindingKind = 'grammar' | 'spelling' | 'punctuation' | 'style';

export interface Finding {
  /** Offsets into the checked text, end exclusive. */
  from: number;
  to: number;
  kind: FindingKind;
  message: string;
  /** Replacement of from..to; '' deletes. */
  fix?: string;
  /** Present (even empty) on dictionary findings: the word's replacements, fetched when shown. */
  suggestions?: string[];
}

export interface ShownFinding extends Finding {
  id: string;
  /** Which field it belongs to, in sheets and slides. */
  where?: string;
  before: string;
  found: string;
  after: string;
}

export const KIND_LABELS: Record<FindingKind, string> = {
  grammar: 'Grammatik',
  spelling: 'Stavning',
  punctuation: 'Tegnsætning',
  style: 'Stil',
};

/** Put where the checked text holds something that must not be checked (code, links, atoms). */
export const MASK = '\uFFFC';

const CONTEXT = 24;

/** The finding with its context; mask characters read "…". `id` is left to the caller. */
export function withContext(text: string, finding: Finding): Omit<ShownFinding, 'id'> {
  const shown = (s: string) => s.split(MASK).join('…');
  return {
    ...finding,
    before: shown(text.slice(Math.max(0, finding.from - CONTEXT), finding.from)),
    found: shown(text.slice(finding.from, finding.to)),
    after: shown(text.slice(finding.to, finding.to + CONTEXT)),
  };
}

export function byFrom(a: Finding, b: Finding): number {
  return a.from - b.from || a.to - b.to;
}

/** Spelling findings that do not overlap a grammar finding of a kind other than style, merged with the grammar ones. */
export function mergeFindings(grammar: readonly Finding[], spelling: readonly Finding[]): Finding[] {
  const blocking = grammar.filter((g) => g.kind !== 'style');
  const kept = spelling.filter((s) => !blocking.some((g) => s.from < g.to && g.from < s.to));
  return [...grammar, ...kept].sort(byFrom);
}

/**
 * Gives each finding an id that survives edits elsewhere in the text: its
 * field's id, kind, found text, message and how many such came before it.
 */
export function numbered(findings: Array<Omit<ShownFinding, 'id'>>, field = ''): ShownFinding[] {
  const seen = new Map<string, number>();
  return findings.map((f) => {
    const key = `${field}|${f.kind}|${f.found}|${f.message}`;
    const n = seen.get(key) ?? 0;
    seen.set(key, n + 1);
    return { ...f, id: `${key}|${n}` };
  });
}

/** The text with the finding's stretch replaced. */
export function applyFix(text: string, finding: Finding, replacement: string): string {
  return text.slice(0, finding.from) + replacement + text.slice(finding.to);
}
