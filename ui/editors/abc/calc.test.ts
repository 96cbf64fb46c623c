// The calculator: simplified expressions, equations with their working, the
// text forms of numbers, every error sentence, and the size limits that keep
// a runaway input from freezing the page.

import { describe, expect, it } from 'vitest';
import { calc } from './calc';

describe('expressions', () => {
  it.each([
    ['5a+2(2-3a)', '= −a + 4'],
    ['1/3+1/6', '= 1/2 ≈ 0,5'],
    ['5-8', '= -3'],
    ['(a+b)^2', '= a² + 2ab + b²'],
    ['(a−b)²', '= a² − 2ab + b²'],
    ['2^3^2', '= 512'],
    ['-x^2', '= −x²'],
    ['12*4=', '= 48'],
    ['2,5*2', '= 5'],
    ['2.5 × 2', '= 5'],
    ['2 3', '= 6'],
    ['x(x-1)', '= x² − x'],
    ['3x/2', '= 3x/2'],
    ['x/2 - 1/4', '= x/2 − 1/4'],
    ['-7/2', '= −7/2 ≈ −3,5'],
    ['22/7', '= 22/7 ≈ 3,1429'],
    ['2^-1', '= 1/2 ≈ 0,5'],
    ['x^0', '= 1'],
    ['(2x^2y)/(xy)', '= 2x'],
    ['x²y + yx²', '= 2x²y'],
    ['[a+b]·{a-b}', '= a² − b²'],
    ['b+a+c^2', '= c² + a + b'],
    ['x-x', '= 0'],
  ])('%s gives %s', (input, text) => {
    expect(calc(input)).toEqual({ ok: true, text });
  });
});

describe('equations', () => {
  it.each([
    ['2x+3=7', 'x = 2', ['2x + 3 = 7', '2x = 4', 'x = 4 / 2']],
    ['x+3=7', 'x = 4', ['x + 3 = 7', 'x = 4']],
    ['3x=1', 'x = 1/3 ≈ 0,3333', ['3x = 1', '3x = 1', 'x = 1 / 3']],
    ['x^2-5x+6=0', 'x = 2 eller x = 3', ['x² − 5x + 6 = 0', 'x² − 5x + 6 = 0', 'a = 1, b = -5, c = 6', 'd = b² − 4·a·c = 1']],
    ['x^2+1=0', 'Ingen løsning (diskriminanten er −4)', ['x² + 1 = 0', 'x² + 1 = 0', 'a = 1, b = 0, c = 1', 'd = b² − 4·a·c = −4']],
    ['x^2=2', 'x ≈ −1,4142 eller x ≈ 1,4142', ['x² = 2', 'x² − 2 = 0', 'a = 1, b = 0, c = -2', 'd = b² − 4·a·c = 8']],
    ['-x^2+5x=6', 'x = 2 eller x = 3', ['−x² + 5x = 6', '−x² + 5x − 6 = 0', 'a = -1, b = 5, c = -6', 'd = b² − 4·a·c = 1']],
    ['x^2-2x+1=0', 'x = 1', ['x² − 2x + 1 = 0', 'x² − 2x + 1 = 0', 'a = 1, b = -2, c = 1', 'd = b² − 4·a·c = 0']],
  ])('%s gives %s with its working', (input, text, steps) => {
    expect(calc(input)).toEqual({ ok: true, text, steps });
  });

  it.each([
    ['2x+3y=6', 'x = −3y/2 + 3'],
    ['xy+x=2', 'x = (2) / (y + 1)'],
    ['x^2+y=1', 'y = −x² + 1'],
    ['x^2+y^2=1', 'x² + y² − 1 = 0'],
    ['a+b=1', 'a + b − 1 = 0'],
    ['x^3=8', 'x³ − 8 = 0'],
    ['3=3', 'Sandt for alle værdier'],
    ['x=x', 'Sandt for alle værdier'],
    ['3=4', 'Falsk — de to sider er ikke lige store'],
  ])('%s gives %s without working', (input, text) => {
    expect(calc(input)).toEqual({ ok: true, text });
  });
});

describe('errors are answers', () => {
  it.each([
    ['x/0', 'Du kan ikke dele med 0.'],
    ['0^-1', 'Du kan ikke dele med 0.'],
    ['x^13', 'Eksponenten er for stor.'],
    ['x^1,5', 'Eksponenten skal være et helt tal.'],
    ['2^x', 'Eksponenten skal være et helt tal.'],
    ['x^-1', 'Negative eksponenter virker kun på tal.'],
    ['(x+1)/(x-1)', 'TAVRUN kan kun dele med et tal eller et enkelt led, fx 2a.'],
    ['x/y^2', 'Brøken kan ikke forkortes, så bogstaverne forsvinder fra nævneren.'],
    ['6:2', 'Brug / til at dividere.'],
    ['2+', 'Regnestykket stopper midt i.'],
    ['(2', 'Der mangler en slutparentes.'],
    ['2)', 'Der er en parentes for meget.'],
    ['()', 'Der er en parentes for meget.'],
    ['*2', 'Der mangler noget før “*”.'],
    ['2*/3', 'Der mangler noget før “/”.'],
    ['1=2=3', 'Brug kun ét lighedstegn.'],
    ['', 'Skriv et regnestykke.'],
    ['   =', 'Skriv et regnestykke.'],
    ['2%', 'TAVRUN kender ikke tegnet “%”.'],
    ['99999999999999999', 'Tallene bliver for store.'],
    ['4503599627370496*4', 'Tallene bliver for store.'],
  ])('%j answers %s', (input, text) => {
    expect(calc(input)).toEqual({ ok: false, text });
  });
});

describe('limits that keep the page responsive', () => {
  it.each([
    ['a negative exponent past 12, even on 1', '1^-13', 'Eksponenten er for stor.'],
    ['a huge negative exponent', '(-1)^-99999999999', 'Eksponenten er for stor.'],
    ['coefficients past the safe range', '((x+y)^12)^12', 'Tallene bliver for store.'],
    ['more than a thousand terms', '((a+b+c+d+e+f)^4)^3', 'Tallene bliver for store.'],
  ])('%s', (_, input, text) => {
    expect(calc(input)).toEqual({ ok: false, text });
  });

  it('keeps twelve as an allowed exponent either way', () => {
    expect(calc('2^12')).toEqual({ ok: true, text: '= 4096' });
    expect(calc('2^-12')).toEqual({ ok: true, text: '= 1/4096 ≈ 0,0002' });
  });
});
