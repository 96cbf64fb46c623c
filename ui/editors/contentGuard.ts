// The check that stored content is run through before any editor opens it.
// Content written by a newer version, damaged or of another format would be
// rewritten by the editor on the first keystroke, and whatever it could not
// read would be lost; so such content is refused and only its readable text
// is offered.

import { Node as PMNode } from '@tiptap/pm/model';
import { cutText } from '../data/textCut';
import { richSchema } from './rich/richDocument';

export type CheckKind = 'text' | 'sheet' | 'deck';

export type CheckResult = { ok: true } | { ok: false; reason: string };

export const DAMAGED_JSON_REASON = 'Indholdet er beskadiget og kan ikke læses som JSON.';
export const UNKNOWN_FORMAT_REASON = 'Indholdet har et ukendt format.';
export const UNKNOWN_SHEET_REASON = 'Regnearket har et ukendt format.';
export const UNKNOWN_DECK_REASON = 'Præsentationen har et ukendt format.';
const REASON_DETAIL_MAX = 120;

function unknownElementsReason(detail: string): string {
  const inner = detail ? ` (${cutText(detail, REASON_DETAIL_MAX)})` : '';
  return `Teksten indeholder elementer, denne version af TAVRUN ikke kender${inner}. Den er måske lavet i en nyere version.`;
}

/** Builds the document of the schema and checks every node's content and marks; throws on the first misfit. */
function checkRichDocument(value: unknown): void {
  const schema = richSchema();
  const doc = PMNode.fromJSON(schema, value);
  if (doc.type !== schema.topNodeType) throw new RangeError(`Expected a ${schema.topNodeType.name} at the root, got ${doc.type.name}`);
  doc.check();
}

/** Whether `json` may be opened by the editor of `kind`; blank text is a new note and fine. */
export function checkContent(kind: CheckKind, json: string | null | undefined): CheckResult {
  if (!json || !json.trim()) return { ok: true };
  let value: unknown;
  try {
    value = JSON.parse(json);
  } catch {
    return { ok: false, reason: DAMAGED_JSON_REASON };
  }
  if (value === null || typeof value !== 'object') return { ok: false, reason: UNKNOWN_FORMAT_REASON };
  const record = value as Record<string, unknown>;
  if (kind === 'sheet') return Array.isArray(record.rows) ? { ok: true } : { ok: false, reason: UNKNOWN_SHEET_REASON };
  if (kind === 'deck') return Array.isArray(record.slides) ? { ok: true } : { ok: false, reason: UNKNOWN_DECK_REASON };
  try {
    checkRichDocument(value);
    return { ok: true };
  } catch (error) {
    return { ok: false, reason: unknownElementsReason(error instanceof Error ? error.message : '') };
  }
}

function collectText(value: unknown, out: string[]): void {
  if (Array.isArray(value)) {
    for (const item of value) collectText(item, out);
    return;
  }
  if (value === null || typeof value !== 'object') return;
  const record = value as Record<string, unknown>;
  if (typeof record.text === 'string') out.push(record.text);
  for (const [key, child] of Object.entries(record)) {
    if (key !== 'text' && key !== 'rows' && key !== 'slides') collectText(child, out);
  }
  if (Array.isArray(record.content) && record.type !== 'text') out.push('\n');
  if (Array.isArray(record.rows)) {
    for (const row of record.rows) if (Array.isArray(row)) out.push(`${row.map((cell) => String(cell ?? '')).join('\t')}\n`);
  }
  if (Array.isArray(record.slides)) {
    for (const slide of record.slides) {
      const elements = (slide as { elements?: unknown } | null)?.elements;
      if (!Array.isArray(elements)) continue;
      for (const element of elements) {
        const text = (element as { text?: unknown } | null)?.text;
        if (typeof text === 'string') out.push(`${text}\n`);
      }
    }
  }
}

/** The readable text of content of any format, for copying out; unreadable JSON is returned as it is. */
export function rawText(json: string): string {
  let value: unknown;
  try {
    value = JSON.parse(json);
  } catch {
    return json;
  }
  const out: string[] = [];
  collectText(value, out);
  return out.join('').replace(/\n{3,}/g, '\n\n').trim();
}
