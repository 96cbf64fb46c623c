// The error values under the codes other spreadsheet programs use in their
// files; a cycle has no code of its own there and counts as a reference error.

import type { ErrorValue } from './cellValue';

const ENGLISH: Readonly<Record<ErrorValue['key'], string>> = {
  div: '#DIV/0!',
  name: '#NAME?',
  value: '#VALUE!',
  ref: '#REF!',
  circ: '#REF!',
  num: '#NUM!',
};

export function englishErrorCode(error: ErrorValue): string {
  return ENGLISH[error.key];
}
