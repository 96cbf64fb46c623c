// What is stored when a student commits a cell: "12*4=" becomes the formula
// =12*4 (a calculation typed the way it is said), and exponents typed as
// x^2 are kept as x².

import { replaceCarets } from '../abc/superscript';
import { isError } from './cellValue';
import { parseFormula } from './formula/parser';

/** The text to store for a committed cell input. */
export function commitInput(text: string): string {
  if (typeof text !== 'string') return '';
  let input = text;
  const trimmed = text.trim();
  if (trimmed.endsWith('=') && !trimmed.startsWith('=') && !trimmed.startsWith("'")) {
    const before = trimmed.slice(0, -1).trim();
    const tree = before ? parseFormula(before) : undefined;
    if (tree && !isError(tree) && (tree.kind === 'bin' || tree.kind === 'call' || tree.kind === 'pct')) input = `=${before}`;
  }
  if (input.startsWith('=') || input.startsWith("'")) return input;
  return replaceCarets(input);
}
