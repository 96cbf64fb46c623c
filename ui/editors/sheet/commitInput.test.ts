// Committing a cell input: a calculation typed with a trailing "=" becomes a
// formula, anything else that ends in "=" stays as typed, exponents become
// superscript outside formulas and apostrophe texts.
import { describe, expect, it } from 'vitest';
import { commitInput } from './commitInput';

describe('commitInput', () => {
  it.each([
    ['12*4=', '=12*4'],
    [' 12 * 4 = ', '=12 * 4'],
    ['KVROD(16)=', '=KVROD(16)'],
    ['50%=', '=50%'],
    ['5=', '5='],
    ['-5=', '-5='],
    ['x+1=', 'x+1='],
    ['(1=', '(1='],
    ['=', '='],
    ['=1+1=', '=1+1='],
    ["'1+1=", "'1+1="],
    ["'x^2", "'x^2"],
    ['x^2', 'x²'],
    ['10^-3 m', '10⁻³ m'],
    ['=A1^2', '=A1^2'],
    ['hej', 'hej'],
  ])('%j is stored as %j', (input, stored) => {
    expect(commitInput(input)).toBe(stored);
  });
});
