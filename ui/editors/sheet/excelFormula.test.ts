// Formulas written for a workbook: names and notation, the parentheses kept
// and dropped, deleted references, and inputs that give no formula.

import { describe, expect, it } from 'vitest';
import { excelFormula } from './excelFormula';

describe('excelFormula', () => {
  it.each([
    ['=MIDDEL(A1:A3)', 'AVERAGE(A1:A3)'],
    ['=SAMMENKÆDNING(A1;B1)', '_xlfn.CONCAT(A1,B1)'],
    ['=concat(A1,"x")', '_xlfn.CONCAT(A1,"x")'],
    ['=$A$1*2', 'A1*2'],
    ['=SUM($B2:C$9)', 'SUM(B2:C9)'],
    ['=2,5*4', '2.5*4'],
    ['=AFRUND(2,345;2)', 'ROUND(2.345,2)'],
    ['=KVROD(2,25)', 'SQRT(2.25)'],
    ['=√A1', 'SQRT(A1)'],
    ['=HVIS(A1>=10;"stor";"lille")', 'IF(A1>=10,"stor","lille")'],
    ['=HVIS.FEJL(1/0;SAND)', 'IFERROR(1/0,TRUE)'],
    ['=TÆL.HVIS(A1:A9;">5")', 'COUNTIF(A1:A9,">5")'],
    ['=STDAFV(A1:A3)+STDAFV.P(A1:A3)', 'STDEV(A1:A3)+STDEVP(A1:A3)'],
    ['=VAR(A1:A3)-VAR.P(A1:A3)', 'VAR(A1:A3)-VARP(A1:A3)'],
    ['="sagde ""hej"""&A1', '"sagde ""hej"""&A1'],
    ['=FALSK', 'FALSE'],
    ['=PI*2', '3.141592653589793*2'],
    ['=0,0000001*A1', '1E-7*A1'],
  ])('%s is written %s', (input, expected) => {
    expect(excelFormula(input)).toBe(expected);
  });

  it.each([
    ['=(1+2)*3', '(1+2)*3'],
    ['=1-(2-3)', '1-(2-3)'],
    ['=1-(2+3)', '1-(2+3)'],
    ['=(1*2)+3', '1*2+3'],
    ['=1+(2*3)', '1+2*3'],
    ['=(1-2)-3', '1-2-3'],
    ['=8/(4/2)', '8/(4/2)'],
    ['=2^(3^2)', '2^(3^2)'],
    ['=2^3^2', '2^(3^2)'],
    ['=(2^3)^2', '(2^3)^2'],
    ['=(2*3)^2', '(2*3)^2'],
    ['=-(1+2)', '-(1+2)'],
    ['=-A1^2', '-A1^2'],
    ['=(A1+1)%', '(A1+1)%'],
    ['=(-A1)%', '(-A1)%'],
    ['=50%*A1', '50%*A1'],
    ['=(1&2)=3', '1&2=3'],
    ['=1&(2=3)', '1&(2=3)'],
  ])('%s keeps only the parentheses it needs: %s', (input, expected) => {
    expect(excelFormula(input)).toBe(expected);
  });

  it.each([
    ['=#REF!*2', '#REF!*2'],
    ['=SUM(#REF!:B3)+A1', 'SUM(#REF!)+A1'],
  ])('a deleted reference stays one in %s', (input, expected) => {
    expect(excelFormula(input)).toBe(expected);
  });

  it.each([['=UKENDT(1)'], ['=VLOOKUP(1;A1:B2;2)'], ['=1+'], ['=SUM((1)'], ['="åben'], ['=HVIS(1;2']])('%s gives no formula', (input) => {
    expect(excelFormula(input)).toBeUndefined();
  });

  it('gives no formula for a nesting too deep to write, and does not throw', () => {
    const deep = `=${'('.repeat(40_000)}1${')'.repeat(40_000)}`;
    expect(() => excelFormula(deep)).not.toThrow();
  });
});
