// A formula as other spreadsheet programs store it in a workbook: English
// function names, "," between arguments, a decimal point, no "$" markers and
// only the parentheses the precedence needs. Written back from the syntax
// tree, so whatever notation the student typed comes out the same.

import { cellName } from './cells';
import { isError } from './cellValue';
import { FUNCTION_ALIASES, FUNCTION_NAMES } from './formula/functions';
import { type FormulaNode, parseFormula, PRECEDENCE } from './formula/parser';

/** English names that workbooks store under another name. */
const STORED_AS: Readonly<Record<string, string>> = {
  'STDEV.S': 'STDEV',
  'STDEV.P': 'STDEVP',
  'VAR.S': 'VAR',
  'VAR.P': 'VARP',
  // Newer than the file format: readers know it only under its prefix.
  CONCAT: '_xlfn.CONCAT',
};

const KNOWN = new Set(FUNCTION_NAMES);

class Unwritable extends Error {}

const isBinary = (node: FormulaNode): node is Extract<FormulaNode, { kind: 'bin' }> => node.kind === 'bin';
const inBrackets = (text: string, wanted: boolean) => (wanted ? `(${text})` : text);

function numberText(value: number): string {
  if (!Number.isFinite(value)) throw new Unwritable();
  return String(value).toUpperCase();
}

function write(node: FormulaNode): string {
  switch (node.kind) {
    case 'num':
      return numberText(node.value);
    case 'str':
      return `"${node.value.replace(/"/g, '""')}"`;
    case 'bool':
      return node.value ? 'TRUE' : 'FALSE';
    case 'err':
      // Only a deleted reference reaches the tree; other programs read it as the same error.
      return node.value.code;
    case 'ref':
      return cellName(node.r, node.c) || '#REF!';
    case 'range': {
      const from = cellName(node.r1, node.c1);
      const to = cellName(node.r2, node.c2);
      return from && to ? `${from}:${to}` : '#REF!';
    }
    case 'neg':
      return `-${inBrackets(write(node.operand), isBinary(node.operand))}`;
    case 'pct':
      return `${inBrackets(write(node.operand), isBinary(node.operand) || node.operand.kind === 'neg')}%`;
    case 'bin': {
      const own = PRECEDENCE[node.op];
      const { left, right } = node;
      const leftWrapped = isBinary(left) && (PRECEDENCE[left.op] < own || node.op === '^');
      const rightWrapped = isBinary(right) && PRECEDENCE[right.op] <= own;
      return `${inBrackets(write(left), leftWrapped)}${node.op}${inBrackets(write(right), rightWrapped)}`;
    }
    case 'call': {
      if (!KNOWN.has(node.name)) throw new Unwritable();
      const english = FUNCTION_ALIASES[node.name] ?? node.name;
      return `${STORED_AS[english] ?? english}(${node.args.map(write).join(',')})`;
    }
  }
}

/** The formula of a cell input in a workbook's syntax, without "="; undefined when it cannot be read or written. */
export function excelFormula(input: string): string | undefined {
  const tree = parseFormula(input);
  if (isError(tree)) return undefined;
  try {
    return write(tree);
  } catch (failure) {
    if (failure instanceof Unwritable || failure instanceof RangeError) return undefined;
    throw failure;
  }
}
