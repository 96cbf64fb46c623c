// The formula language through computeSheet, each case a formula and the text
// the cell shows: Danish notation and the separator modes, operators and
// their precedence, the mathematical signs, the six errors, every function
// under its English and Danish names, criteria, rounding, and the repairs of
// the square-root sign, π after a number and deleted references.
import { describe, expect, it } from 'vitest';
import { formatValue } from '../cellFormat';
import { computeSheet } from '../computeSheet';
import { FUNCTION_ALIASES, FUNCTION_NAMES } from './functions';
import { criterionTest, globMatch } from './criteria';

// A1:A5 = 1, tekst, 3, (empty), 5;  B1:B8 = 2 4 4 4 5 5 7 9;  C1 a, C2 A, C3 abc, C4 "5", C5 Æble
// D1:D4 = 16, 0,1, SAND, -3;  E1 = 1/0 (an error), E2 =E1+1
const FIXTURE = [
  ['1', '2', 'a', '16', '=1/0'],
  ['tekst', '4', 'A', '0,1', '=E1+1'],
  ['3', '4', 'abc', 'SAND'],
  ['', '4', "'5", '-3'],
  ['5', '5', 'Æble'],
  ['', '5'],
  ['', '7'],
  ['', '9'],
];

/** What a cell holding `formula` shows, next to the fixture. */
function shown(formula: string): string {
  const rows = [...FIXTURE.map((row) => [...row]), ['', '', '', '', '', '', '', formula]];
  const values = computeSheet(rows);
  return formatValue(values[rows.length - 1][7]);
}

describe('numbers, operators and separators', () => {
  it.each([
    ['=2,5*4', '10'],
    ['=1.5+1', '2,5'],
    ['=1.234,5+1', '#VÆRDI!'],
    ['=SUM(1,5)', '6'],
    ['=SUM(1;5)', '6'],
    ['=SUM(1,5;2)', '3,5'],
    ['=KVROD(2,25)', '1,5'],
    ['=(2,5)*2', '5'],
    ['=-2^2', '4'],
    ['=2^3^2', '512'],
    ['=2+3*4', '14'],
    ['=(2+3)*4', '20'],
    ['=10-4-3', '3'],
    ['=50%', '0,5'],
    ['=200%%', '0,02'],
    ['=-A1%', '-0,01'],
    ['=+5', '5'],
    ['=3x4', '12'],
    ['=2 x (3)', '6'],
    ['=2(3+1)', '8'],
    ['=(1+1)(2)', '4'],
    ['=√16', '4'],
    ['=√ 2,25', '1,5'],
    ['=√√16', '2'],
    ['=5²', '25'],
    ['=10⁻³', '0,001'],
    ['=6×7−2÷4', '41,5'],
    ['=3·2–1', '5'],
    ['=π', '3,1415926536'],
    ['=0,1+0,2', '0,3'],
    ['=1/3', '0,3333333333'],
    ['=1e3+1', '1001'],
    ['="a"&"b"&1&SAND', 'ab1SAND'],
    ['="say ""hi"""', 'say "hi"'],
    ['=A4', '0'],
    ['=A4&A6', ''],
    ['=1<2', 'SAND'],
    ['=C1=C2', 'SAND'],
    ['=C1<>C2', 'FALSK'],
    ['=1<"a"', 'SAND'],
    ['="å">"z"', 'SAND'],
    ['="æ"<"ø"', 'SAND'],
    ['="z"<SAND', 'SAND'],
    ['=FALSK<SAND', 'SAND'],
    ['=A4=0', 'SAND'],
    ['=A4=""', 'SAND'],
    ['=A1+D3', '2'],
    ['=C4*2', '10'],
    ['=A1:A1+1', '2'],
  ])('%s shows %s', (formula, expected) => {
    expect(shown(formula)).toBe(expected);
  });
});

describe('the six errors', () => {
  it.each([
    ['=12/0', '#DIV/0!'],
    ['=MIDDEL(A4;A6)', '#DIV/0!'],
    ['=FOO(1)', '#NAVN?'],
    ['=abc', '#NAVN?'],
    ['=(1', '#VÆRDI!'],
    ['=1+', '#VÆRDI!'],
    ['=2e', '#VÆRDI!'],
    ['=1 2', '#VÆRDI!'],
    ['="open', '#VÆRDI!'],
    ['=1#', '#VÆRDI!'],
    ['=SUM(1;', '#VÆRDI!'],
    ['=A2+1', '#VÆRDI!'],
    ['=A1:A3', '#VÆRDI!'],
    ['=A0', '#REF!'],
    ['=SUM(A1:ZZZ999)', '#REF!'],
    ['=A1:5', '#REF!'],
    ['=KVROD(-1)', '#TAL!'],
    ['=LN(0)', '#TAL!'],
    ['=10^400', '#TAL!'],
    ['=1E308*10', '#TAL!'],
    ['=HVIS.FEJL(1E308*10;0)', '0'],
    ['=IF(1)', '#VÆRDI!'],
    ['=E2', '#DIV/0!'],
    ['=E1&"x"', '#DIV/0!'],
    ['=FOO(1)+1/0', '#NAVN?'],
  ])('%s shows %s', (formula, expected) => {
    expect(shown(formula)).toBe(expected);
  });

  it('caps a range at 200,000 cells', () => {
    expect(shown('=TÆLV(A1:B100000)')).toBe('12');
    expect(shown('=TÆLV(A1:B100001)')).toBe('#REF!');
  });
});

describe('functions under their English and Danish names', () => {
  it.each([
    ['=SUM(A1:A5)', '9'],
    ['=SUM(A1;C1)', '#VÆRDI!'],
    ['=SUM(A1:E1)', '#DIV/0!'],
    ['=SUM()', '0'],
    ['=AVERAGE(B1:B8)', '5'],
    ['=MIDDEL(A1:A5)', '3'],
    ['=MIN(B1:B8;1,5)', '1,5'],
    ['=MIN(C1:C3)', '0'],
    ['=MAX(B1:B8)', '9'],
    ['=MAKS(A1:A5;-1)', '5'],
    ['=MEDIAN(B1:B8)', '4,5'],
    ['=MEDIAN(1;2;3;4)', '2,5'],
    ['=MEDIAN(C1:C3)', '#TAL!'],
    ['=PRODUCT(A1:A5)', '15'],
    ['=PRODUKT()', '1'],
    ['=STDEV.P(B1:B8)', '2'],
    ['=STDAFV.P(2;4;4;4;5;5;7;9)', '2'],
    ['=STDEV.S(1;3)', '1,4142135624'],
    ['=STDAFV(1;3)', '1,4142135624'],
    ['=STDAFV.S(1;3)', '1,4142135624'],
    ['=STDEV(1;3)', '1,4142135624'],
    ['=VAR(B1:B8)', '4,5714285714'],
    ['=VAR.S(B1:B8)', '4,5714285714'],
    ['=VAR.S(1)', '#DIV/0!'],
    ['=VAR.P(B1:B8)', '4'],
    ['=VAR.P(C1:C2)', '#DIV/0!'],
    ['=COUNT(A1:A5;"7";7)', '4'],
    ['=TÆL(A1:D5)', '11'],
    ['=ANTAL(C1:C5)', '0'],
    ['=COUNTA(A1:A6)', '4'],
    ['=TÆLV(A1:A6;"")', '4'],
    ['=COUNTBLANK(A1:A6)', '2'],
    ['=ANTAL.BLANKE(A1:A6;"")', '3'],
    ['=ABS(-2)', '2'],
    ['=SQRT(9)', '3'],
    ['=KVADRATROD(9)', '3'],
    ['=SQRT(A1:A2)', '#VÆRDI!'],
    ['=SQRT(1;2)', '#VÆRDI!'],
    ['=INT(-2,5)', '-3'],
    ['=HELTAL(2,7)', '2'],
    ['=LN(EXP(2))', '2'],
    ['=LOG10(1000)', '3'],
    ['=LOG10(0)', '#TAL!'],
    ['=SIN(0)+COS(0)+TAN(0)', '1'],
    ['=RADIANS(180)', '3,1415926536'],
    ['=RADIANER(90)*2', '3,1415926536'],
    ['=DEGREES(PI())', '180'],
    ['=GRADER(PI)', '180'],
    ['=PI(1)', '#VÆRDI!'],
    ['=LOG(8;2)', '3'],
    ['=LOG(100)', '2'],
    ['=LOG(8;1)', '#TAL!'],
    ['=LOG(-1)', '#TAL!'],
    ['=POWER(2;10)', '1024'],
    ['=POTENS(-8;1/3)', '#TAL!'],
    ['=MOD(7;3)', '1'],
    ['=REST(-7;3)', '2'],
    ['=REST(7;-3)', '-2'],
    ['=MOD(1;0)', '#DIV/0!'],
    ['=ROUND(2,675;2)', '2,68'],
    ['=AFRUND(1234;-2)', '1200'],
    ['=AFRUND(-2,5)', '-2'],
    ['=AFRUND(-2,5;0)', '-3'],
    ['=AFRUND(1,005;2)', '1,01'],
    ['=ROUNDUP(1,21;1)', '1,3'],
    ['=RUND.OP(-1,21;1)', '-1,3'],
    ['=RUND.OP(0,1*3;1)', '0,3'],
    ['=ROUNDDOWN(1,29;1)', '1,2'],
    ['=RUND.NED(-1,29;1,9)', '-1,2'],
    ['=AND(SAND;1)', 'SAND'],
    ['=OG(A1:A3)', '#VÆRDI!'],
    ['=OG(A4;A6)', '#VÆRDI!'],
    ['=OG(FALSK;1/0)', 'FALSK'],
    ['=OR(FALSK;0)', 'FALSK'],
    ['=ELLER(SAND;1/0)', '#DIV/0!'],
    ['=ELLER(D3;0)', 'SAND'],
    ['=NOT(0)', 'SAND'],
    ['=IKKE("sand")', 'FALSK'],
    ['=CONCAT(C1:C2;1,5)', 'aA1,5'],
    ['=SAMMENKÆDNING("x";A1)', 'x1'],
    ['=SAMMENKÆDE(E1)', '#DIV/0!'],
    ['=CONCATENATE(SAND;"!")', 'SAND!'],
    ['=LEN("Æble")', '4'],
    ['=LÆNGDE(A1:B3)', '6'],
    ['=UPPER("æble")', 'ÆBLE'],
    ['=STORE.BOGSTAVER(C1)', 'A'],
    ['=LOWER("ÆØÅ")', 'æøå'],
    ['=SMÅ.BOGSTAVER("AbC")', 'abc'],
    ['=TRIM("  a   b  ")', 'a b'],
    ['=FJERN(" x ")', 'x'],
    ['=HVIS(A1>2;"ja";"nej")', 'nej'],
    ['=IF(A3>2;"ja";"nej")', 'ja'],
    ['=HVIS(0;1)', 'FALSK'],
    ['=HVIS(E1;1;2)', '#DIV/0!'],
    ['=HVIS(SAND;1;1/0)', '1'],
    ['=HVIS("x";1;2)', '#VÆRDI!'],
    ['=HVIS(1;2;3;4)', '#VÆRDI!'],
    ['=HVIS(1;A1:A2)', '#VÆRDI!'],
    ['=IFERROR(1/0;0)', '0'],
    ['=HVIS.FEJL(1/0;0)', '0'],
    ['=HVIS.FEJL(E2)', ''],
    ['=HVIS.FEJL(3;1/0)', '3'],
    ['=SUM(HVIS(1;A1:A3))', '4'],
  ])('%s shows %s', (formula, expected) => {
    expect(shown(formula)).toBe(expected);
  });

  it('lists every English and Danish name, sorted, and resolves each alias to one of them', () => {
    expect(FUNCTION_NAMES).toEqual([...FUNCTION_NAMES].sort());
    for (const name of ['SUM', 'IF', 'IFERROR', 'HVIS', 'HVIS.FEJL', 'SUM.HVIS', 'STDEV.S', 'CONCATENATE', 'SMÅ.BOGSTAVER', 'COUNTBLANK']) {
      expect(FUNCTION_NAMES).toContain(name);
    }
    for (const english of Object.values(FUNCTION_ALIASES)) expect(FUNCTION_NAMES).toContain(english);
    expect(FUNCTION_NAMES).toHaveLength(81);
  });
});

describe('criteria', () => {
  it.each([
    ['=TÆL.HVIS(A1:A5;">2")', '2'],
    ['=COUNTIF(C1:C5;">2")', '1'],
    ['=TÆL.HVIS(C1:C5;"a*")', '3'],
    ['=TÆL.HVIS(C1:C5;"?")', '3'],
    ['=TÆL.HVIS(C1:C5;"<>a")', '3'],
    ['=TÆL.HVIS(A1:A6;0)', '2'],
    ['=TÆL.HVIS(C1:C5;5)', '1'],
    ['=TÆL.HVIS(A1:A6;"")', '2'],
    ['=TÆL.HVIS(B1:B8;"<=4")', '4'],
    ['=TÆL.HVIS(B1:B8;"=4")', '3'],
    ['=TÆL.HVIS(C1:C5;">a")', '0'],
    ['=TÆL.HVIS(A1:A5;1/0)', '0'],
    ['=TÆL.HVIS(A1;1)', '#VÆRDI!'],
    ['=TÆL.HVIS(A1:A5;A1:A2)', '#VÆRDI!'],
    ['=SUMIF(B1:B8;">4")', '26'],
    ['=SUM.HVIS(C1:C3;"a";B1:B3)', '6'],
    ['=SUM.HVIS(A1:A5;"tekst")', '0'],
    ['=SUM.HVIS(A1:A5;">0";E1:E5)', '0'],
    ['=AVERAGEIF(B1:B8;"<5")', '3,5'],
    ['=MIDDEL.HVIS(C1:C5;"a";B1:B5)', '3'],
    ['=MIDDEL.HVIS(B1:B8;">100")', '#DIV/0!'],
  ])('%s shows %s', (formula, expected) => {
    expect(shown(formula)).toBe(expected);
  });

  it.each([
    ['abc', 'a*', true],
    ['abc', '*c', true],
    ['abc', 'a?c', true],
    ['abc', '?', false],
    ['', '*', true],
    ['', '', true],
    ['aXbXc', 'a*b*c', true],
    ['ab', 'a*b*c', false],
  ])('%j against the pattern %j: %j', (text, pattern, expected) => {
    expect(globMatch(text, pattern)).toBe(expected);
  });

  it('matches many stars over long texts without backtracking search', () => {
    const test = criterionTest('*a*a*a*a*a*a*a*a*b');
    const texts = Array.from({ length: 10_000 }, () => 'a'.repeat(200));
    expect(texts.filter(test)).toHaveLength(0);
    expect(test(`${'a'.repeat(200)}b`)).toBe(true);
  });
});

describe('repairs', () => {
  it.each([
    ['=√A1', '4'],
    ['=√(A1+9)', '5'],
    ['=√$A$1*2', '8'],
    ['=√ABS(-16)', '4'],
    ['=2π', '6,2831853072'],
    ['=2 π', '6,2831853072'],
    ['=(1+1)π', '6,2831853072'],
    ['=#REF!', '#REF!'],
    ['=#REF!+1', '#REF!'],
    ['=SUM(#REF!)', '#REF!'],
    ['=SUM(A1:#REF!)', '#REF!'],
    ['=HVIS.FEJL(#REF!;"væk")', 'væk'],
    ['=AFRUND(2,675;2)', '2,68'],
    ['=AFRUND(0,4999999999;0)', '0'],
    ['=RUND.OP(1,0000000001;0)', '2'],
    ['=AFRUND(1E300;10)', '1,00000e+300'],
    ['=AFRUND(5;400)', '5'],
    ['=AFRUND(5;-400)', '0'],
  ])('%s shows %s', (formula, expected) => {
    const rows = [['16']];
    rows[0][1] = formula;
    expect(formatValue(computeSheet(rows)[0][1])).toBe(expected);
  });
});
