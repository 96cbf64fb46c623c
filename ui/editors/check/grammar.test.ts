// The grammar rules as a table of sentences with the findings they must give
// (kind, the text found, message, fix), then cases that must give nothing,
// and applying fixes.

import { describe, expect, it } from 'vitest';
import { applyFix } from './findings';
import { grammarCheck } from './grammar';

/** The findings as [kind, found text, message, fix]. */
function found(text: string) {
  return grammarCheck(text).map((f) => [f.kind, text.slice(f.from, f.to), f.message, f.fix]);
}

const MODAL_R = (modal: string) => `Efter “${modal}” skal udsagnsordet stå uden nutids-r.`;
const PRONOUN_R = 'Udsagnsordet mangler nutids-r.';
const LONG = Array.from({ length: 41 }, (_, i) => (i % 2 ? 'og' : 'ord')).join(' ');

describe('findings', () => {
  it.each<[string, string, Array<Array<string | undefined>>]>([
    ['modal plus present tense', 'Jeg kan spiser.', [['grammar', 'spiser', MODAL_R('kan'), 'spise']]],
    ['an adverb is skipped', 'Jeg kan ikke spiser.', [['grammar', 'spiser', MODAL_R('kan'), 'spise']]],
    ['the modal is named in lower case', 'Skal læser en bog? Vil gerne læser en bog.', [['grammar', 'læser', MODAL_R('vil'), 'læse']]],
    ['a pronoun opening a sentence', 'Jeg spise.', [['grammar', 'spise', PRONOUN_R, 'spiser']]],
    ['after a sentence and a quote', 'Godt. “Vi løbe hjem', [['grammar', 'løbe', PRONOUN_R, 'løber']]],
    ['være takes its own present form', 'Jeg være glad.', [['grammar', 'være', PRONOUN_R, 'er']]],
    ['have, gøre and vide too', 'Vi have ret. De gøre det. Hun vide det.', [
      ['grammar', 'have', PRONOUN_R, 'har'],
      ['grammar', 'gøre', PRONOUN_R, 'gør'],
      ['grammar', 'vide', PRONOUN_R, 'ved'],
    ]],
    ['a repeated word', 'Det det er godt.', [['style', ' det', '“Det” står to gange.', '']]],
    ['a comparison', 'Hun er klogere en dig.', [['grammar', 'en', 'Ved sammenligning skrives “end”.', 'end']]],
    ['a fixed spelling keeps its capital', 'Idag regner det.', [['spelling', 'Idag', 'Skrives “i dag”.', 'I dag']]],
    ['a fixed spelling in lower case', 'Det er desvære slut.', [['spelling', 'desvære', 'Skrives “desværre”.', 'desværre']]],
    ['a capital after a full stop, not after osv.', 'Vi kom osv. og så slut. nu', [
      ['punctuation', 'n', 'Stort begyndelsesbogstav efter punktum.', 'N'],
    ]],
    ['a capital after a bracket and a question mark', 'Hvad (sagde han)? ja', [
      ['punctuation', 'j', 'Stort begyndelsesbogstav efter punktum.', 'J'],
    ]],
    ['double spaces', 'Det er  godt.', [['punctuation', '  ', 'Der er flere mellemrum i træk.', ' ']]],
    ['a space before a comma', 'Ja , tak.', [['punctuation', ' ', 'Intet mellemrum før tegnet.', '']]],
    ['a missing space after a comma', 'Ja,tak.', [['punctuation', ',', 'Der mangler et mellemrum efter tegnet.', ', ']]],
    ['a phrase', 'Nogen gange regner det.', [['grammar', 'Nogen gange', 'Det hedder “nogle gange”.', 'Nogle gange']]],
    ['a long sentence', ` ${LONG}. Kort.`, [['style', `${LONG}.`, 'Lang sætning (41 ord). Overvej at dele den.', undefined]]],
  ])('%s', (_, text, expected) => {
    expect(found(text)).toEqual(expected);
  });
});

describe('nothing to find', () => {
  it.each([
    ['a noun-like verb without an adverb', 'Han kan læser.'],
    ['a pronoun in mid-sentence', 'Han og jeg spise.'],
    ['"at at"', 'Han sagde at at var et ord.'],
    ['"så så"', 'Det var så så godt.'],
    ['a comparison word not ending in ere', 'Hun er større en mig.'],
    ['words split by a line break', 'Det\ndet er godt.'],
    ['a 40-word sentence', `${Array.from({ length: 40 }, (_, i) => (i % 2 ? 'og' : 'ord')).join(' ')}.`],
    ['a space before a sign inside a word', 'Filen hedder a .txt i dag.'],
  ])('%s', (_, text) => {
    expect(grammarCheck(text)).toEqual([]);
  });
});

describe('applying a fix', () => {
  it.each([
    ['Det det er godt.', 'Det er godt.'],
    ['Hun er klogere en dig.', 'Hun er klogere end dig.'],
    ['Idag regner det.', 'I dag regner det.'],
  ])('%s becomes %s', (text, expected) => {
    const [finding] = grammarCheck(text);
    expect(applyFix(text, finding, finding.fix!)).toBe(expected);
  });

  it('sorts findings by where they start', () => {
    const froms = grammarCheck('Ja,tak.  Idag kan spiser').map((f) => f.from);
    expect(froms).toEqual([2, 7, 9, 18]);
  });
});
