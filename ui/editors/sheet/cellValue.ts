// What a sheet cell holds once computed: empty, a number, a text, a truth
// value or one of the six error values. Errors are shared objects, so telling
// one apart is a type test and the code is what every view shows.

export type ErrorKey = 'div' | 'name' | 'value' | 'ref' | 'circ' | 'num';

export class ErrorValue {
  constructor(
    readonly key: ErrorKey,
    readonly code: string,
  ) {
    Object.freeze(this);
  }
}

export const ERRORS: Readonly<Record<ErrorKey, ErrorValue>> = Object.freeze({
  div: new ErrorValue('div', '#DIV/0!'),
  name: new ErrorValue('name', '#NAVN?'),
  value: new ErrorValue('value', '#VÆRDI!'),
  ref: new ErrorValue('ref', '#REF!'),
  circ: new ErrorValue('circ', '#CIRK!'),
  num: new ErrorValue('num', '#TAL!'),
});

export type CellValue = null | number | string | boolean | ErrorValue;

export function isError(value: unknown): value is ErrorValue {
  return value instanceof ErrorValue;
}
