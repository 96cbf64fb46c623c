// The check that stored content is run through before any editor opens it.
// Content written by a newer version, damaged or of another format would be
// rewritten by the editor on the first keystroke, and whatever it could not
// read would be lost; so such content is refused and only its readable text
// is offered. What each kind accepts is its own check; this is the part all
// kinds share.

export type CheckResult = { ok: true } | { ok: false; reason: string };

/** A kind's look at its parsed content: null when its editor can open it, else the reason. */
export type StructureCheck = (value: Record<string, unknown>) => string | null;

export const DAMAGED_JSON_REASON = 'Indholdet er beskadiget og kan ikke læses som JSON.';
export const UNKNOWN_FORMAT_REASON = 'Indholdet har et ukendt format.';

/** Whether `json` passes `structure`: blank text is a new note and fine; text that is not a JSON object never is. */
export function checkContent(structure: StructureCheck, json: string | null | undefined): CheckResult {
  if (!json || !json.trim()) return { ok: true };
  let value: unknown;
  try {
    value = JSON.parse(json);
  } catch {
    return { ok: false, reason: DAMAGED_JSON_REASON };
  }
  if (value === null || typeof value !== 'object') return { ok: false, reason: UNKNOWN_FORMAT_REASON };
  const reason = structure(value as Record<string, unknown>);
  return reason === null ? { ok: true } : { ok: false, reason };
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
