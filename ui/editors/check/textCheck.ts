// The text check over what the editors hold: each text block of a rich-text
// document, or each field of a sheet or slide, checked by itself. Grammar
// findings are remembered per text on this thread, spelling findings come
// from the dictionary's own memory, so re-checking after a keystroke costs
// one block.

import type { Node as ProseMirrorNode } from '@tiptap/pm/model';
import type { Dictionary } from './dictionary';
import { MASK, mergeFindings, numbered, withContext, type Finding, type ShownFinding } from './findings';
import { CAPITAL_AFTER_STOP_MESSAGE, grammarCheck } from './grammar';

const MAX_TEXTS = 5000;
const grammarByText = new Map<string, Finding[]>();

function grammarOf(text: string): Finding[] {
  let found = grammarByText.get(text);
  if (!found) {
    found = grammarCheck(text);
    grammarByText.set(text, found);
    if (grammarByText.size > MAX_TEXTS) grammarByText.delete(grammarByText.keys().next().value!);
  }
  return found;
}

/** The grammar findings less the capital-letter ones after a full stop in `stops`. */
function withoutCapitalsAfter(text: string, grammar: Finding[], stops: readonly number[]): Finding[] {
  if (stops.length === 0) return grammar;
  return grammar.filter((f) => {
    if (f.message !== CAPITAL_AFTER_STOP_MESSAGE) return true;
    let sign = f.from - 1;
    while (sign > 0 && text[sign] === ' ') sign--;
    return !stops.includes(sign);
  });
}

/**
 * Grammar findings and, with a dictionary, the spelling ones that no grammar
 * finding (other than style) covers; the dictionary's abbreviations keep
 * their stop from asking for a capital.
 */
function findingsOf(text: string, dictionary: Dictionary | null): Finding[] {
  const spelling = dictionary?.spellingOf(text);
  const grammar = spelling ? withoutCapitalsAfter(text, grammarOf(text), spelling.abbreviationStops) : grammarOf(text);
  return spelling?.findings.length ? mergeFindings(grammar, spelling.findings) : grammar;
}

/**
 * A block's text for checking: offsets equal document positions inside the
 * block. Code and links become mask characters of the same length, a hard
 * break "\n", any other inline node one mask character.
 */
export function blockCheckText(block: ProseMirrorNode): string {
  let text = '';
  block.forEach((child) => {
    if (child.isText) {
      const masked = child.marks.some((m) => m.type.name === 'code' || m.type.name === 'link');
      text += masked ? MASK.repeat(child.text!.length) : child.text!;
    } else if (child.type.name === 'hardBreak') text += '\n';
    else text += MASK.repeat(child.nodeSize);
  });
  return text;
}

export interface RichCheck {
  findings: ShownFinding[];
  /** False when blocks were left for a later pass because the time ran out. */
  complete: boolean;
}

/**
 * The findings of a rich-text document, at document positions, each with its
 * context. Blocks not checked before get their grammar worked out only until
 * `until` (a `performance.now()` time); the rest wait for the next pass, so
 * a first check of a long text never holds the page up for long.
 */
export function checkRichTextWithin(doc: ProseMirrorNode, dictionary: Dictionary | null, until: number): RichCheck {
  const shown: Array<Omit<ShownFinding, 'id'>> = [];
  let complete = true;
  doc.descendants((node, pos) => {
    if (!node.isTextblock) return true;
    if (node.type.name === 'codeBlock') return false;
    const text = blockCheckText(node);
    if (!grammarByText.has(text) && performance.now() > until) {
      complete = false;
      return false;
    }
    for (const f of findingsOf(text, dictionary)) {
      const start = pos + 1;
      shown.push({ ...withContext(text, f), from: start + f.from, to: start + f.to });
    }
    return false;
  });
  return { findings: numbered(shown), complete };
}

/** Every finding of a rich-text document, at document positions, each with its context. */
export function checkRichText(doc: ProseMirrorNode, dictionary: Dictionary | null): ShownFinding[] {
  return checkRichTextWithin(doc, dictionary, Infinity).findings;
}

export interface CheckField {
  id: string;
  /** Shown beside the kind, e.g. "A3" or "Dias 2". */
  where: string;
  text: string;
}

/** The findings of each field of a sheet or slide, offsets into the field's text. */
export function checkFields(fields: readonly CheckField[], dictionary: Dictionary | null): ShownFinding[] {
  return fields.flatMap((field) =>
    numbered(
      findingsOf(field.text, dictionary).map((f) => ({ ...withContext(field.text, f), where: field.where })),
      field.id,
    ),
  );
}
