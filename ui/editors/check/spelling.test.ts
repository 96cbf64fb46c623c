// The spelling check against the real Danish dictionary: what it flags, the
// words and tokens it must never flag, and the word-per-word memory.

import { beforeAll, describe, expect, it } from 'vitest';
import type { HunspellDictionary } from './hunspell';
import { cachedSpeller, spellingOfText, type Speller } from './spelling';
import { danishHunspell } from './testDictionary';

let hunspell: HunspellDictionary;
beforeAll(async () => {
  hunspell = await danishHunspell();
}, 60_000);

const spellCheck = (text: string, speller: Speller) => spellingOfText(text, speller).findings;
const flagged = (text: string) => spellCheck(text, hunspell).map((f) => text.slice(f.from, f.to));

describe('flagged words', () => {
  it('flags a misspelt word with the message and an empty suggestion list', () => {
    expect(spellCheck('Jeg har en stavefjel her.', hunspell)).toEqual([
      { from: 11, to: 20, kind: 'spelling', message: 'Ordet findes ikke i ordlisten.', suggestions: [] },
    ]);
  });

  it.each([
    ['a misspelt word opening a sentence', 'Stavefjel er svært.', ['Stavefjel']],
    ['after a question mark and a quote', 'Hvad? “Hhuus', ['Hhuus']],
    ['words joined by hyphen and apostrophe stay one word', 'et husx-tag her', ['husx-tag']],
    ['two misspellings', 'hhuus og bbil', ['hhuus', 'bbil']],
  ])('%s', (_, text, expected) => {
    expect(flagged(text)).toEqual(expected);
  });

  it('gives up to three suggestions for a word', () => {
    const suggestions = hunspell.suggest('stavefjel');
    expect(suggestions).toContain('stavefejl');
    expect(suggestions.length).toBeLessThanOrEqual(3);
  });
});

describe('never flagged', () => {
  it.each([
    ['an abbreviation with full stops', 'Tag f.eks. en bog.'],
    ['all capitals', 'Vi er med i EU og NATO, og XYZQ.'],
    ['a word with digits', 'Han fik COVID19 i 2020.'],
    ['an e-mail address', 'Skriv til navn@eksempel.dk nu.'],
    ['a web address', 'Se www.eksempel.dk og https://xn--jgr.eksempel/side?q=hhuus nu.'],
    ['a file name', 'Åbn rapport.docx og SLIDES.PPTX og noter.pdf igen.'],
    ['a name in mid-sentence', 'Vi mødte Xyzzyborg i går.'],
    ['the never-flag list', 'Vi taler om medias rolle.'],
    ['a one-letter word', 'Punkt b er svært.'],
    ['a soft hyphen inside a word', 'Det er en stave\u00adfejl.'],
    ['a typographic apostrophe', 'Det er Anne’s bog.'],
  ])('%s', (_, text) => {
    expect(flagged(text)).toEqual([]);
  });

  it('treats the mask character as a word break', () => {
    expect(flagged('hhuus\uFFFCbbil')).toEqual(['hhuus', 'bbil']);
  });
});

describe('stops that end an abbreviation', () => {
  it.each<[string, string, number[]]>([
    ['a word known only with its stop', 'Køb 3 stk. æbler osv. i dag', [9, 20]],
    ['a word known without its stop', 'Et hus. nu', []],
    ['a misspelling', 'Et hhuus. nu', []],
    ['a stop at the end of the text', 'Køb 3 stk.', []],
    ['inside a web address', 'Se www.stk. nu', []],
  ])('%s', (_, text, expected) => {
    expect(spellingOfText(text, hunspell).abbreviationStops).toEqual(expected);
  });
});

it('asks the dictionary once per word', () => {
  const asked: string[] = [];
  const speller = cachedSpeller((word) => {
    asked.push(word);
    return word !== 'hhuus';
  });
  expect(spellCheck('hhuus og hhuus og bil', speller)).toHaveLength(2);
  expect(asked).toEqual(['hhuus', 'og', 'bil']);
});
