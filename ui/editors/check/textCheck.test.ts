// Checking what the editors hold: rich-text blocks with their masks and
// document positions, fields of sheets and slides, and the shared dictionary
// load that forgets a failure.

import { beforeAll, describe, expect, it } from 'vitest';
import type { JSONContent } from '@tiptap/core';
import { richSchema } from '../rich/richDocument';
import { localDictionary, sharedLoader, type Dictionary } from './dictionary';
import { checkFields, checkRichText, checkRichTextWithin } from './textCheck';
import { danishHunspell } from './testDictionary';

let dictionary: Dictionary;
beforeAll(async () => {
  dictionary = localDictionary(await danishHunspell());
}, 60_000);

const text = (value: string, marks?: JSONContent['marks']): JSONContent => ({ type: 'text', text: value, ...(marks ? { marks } : {}) });
const paragraph = (...content: JSONContent[]): JSONContent => ({ type: 'paragraph', content });
const docOf = (...content: JSONContent[]) => richSchema().nodeFromJSON({ type: 'doc', content });

/** [kind, found, text of the document at from..to] for each finding. */
function findings(doc: ReturnType<typeof docOf>, dict: Dictionary | null = dictionary) {
  return checkRichText(doc, dict).map((f) => [f.kind, f.found, doc.textBetween(f.from, f.to, '\n', '\uFFFC')]);
}

describe('rich text', () => {
  it('finds spelling and grammar at document positions, block by block', () => {
    const doc = docOf(paragraph(text('Hej.')), { type: 'heading', attrs: { level: 2 }, content: [text('En hhuus her. Jeg kan spiser.')] });
    expect(findings(doc)).toEqual([
      ['spelling', 'hhuus', 'hhuus'],
      ['grammar', 'spiser', 'spiser'],
    ]);
  });

  it.each<[string, JSONContent[]]>([
    ['a link', [paragraph(text('Se '), text('hhuus', [{ type: 'link', attrs: { href: 'https://a.dk' } }]), text(' nu.'))]],
    ['inline code', [paragraph(text('Kør '), text('hhuus', [{ type: 'code' }]), text(' nu.'))]],
    ['a code block', [{ type: 'codeBlock', content: [text('hhuus og  bbil , x')] }]],
  ])('never checks %s', (_, content) => {
    expect(findings(docOf(...content))).toEqual([]);
  });

  it('lets a citation separate the words around it, and shows it as … in the context', () => {
    const doc = docOf(
      paragraph(text('Det er hhuus'), { type: 'citation', attrs: { source: 's', page: '', label: '(Hansen, 2020)' } }, text('bbil her.')),
    );
    const shown = checkRichText(doc, dictionary);
    expect(shown.map((f) => [f.before, f.found, f.after])).toEqual([
      ['Det er ', 'hhuus', '…bbil her.'],
      ['Det er hhuus…', 'bbil', ' her.'],
    ]);
  });

  it('keeps positions right after a hard break and an atom', () => {
    const doc = docOf(
      paragraph(text('Ja'), { type: 'hardBreak' }, { type: 'noteLink', attrs: { note: 'n', label: 'Ide' } }, text(' og  nej')),
    );
    expect(findings(doc)).toEqual([['punctuation', '  ', '  ']]);
  });

  it('leaves out a spelling finding inside a non-style finding, not inside a style one', () => {
    const doc = docOf(paragraph(text('Idag. Hhuus hhuus.')));
    expect(checkRichText(doc, dictionary).map((f) => [f.found, f.message])).toEqual([
      ['Idag', 'Skrives “i dag”.'],
      ['Hhuus', 'Ordet findes ikke i ordlisten.'],
      [' hhuus', '“Hhuus” står to gange.'],
      ['hhuus', 'Ordet findes ikke i ordlisten.'],
    ]);
  });

  it('gives grammar alone without a dictionary, and while the dictionary is still checking', () => {
    const doc = docOf(paragraph(text('Jeg kan spiser hhuus.')));
    const pending: Dictionary = { spellingOf: () => null, suggest: async () => [], subscribe: () => () => {} };
    expect(findings(doc, null)).toEqual([['grammar', 'spiser', 'spiser']]);
    expect(findings(doc, pending)).toEqual([['grammar', 'spiser', 'spiser']]);
  });

  it('keeps a finding\'s id when text before it changes', () => {
    const before = checkRichText(docOf(paragraph(text('En hhuus.'))), dictionary);
    const after = checkRichText(docOf(paragraph(text('Her er en hhuus.'))), dictionary);
    expect(after[0].id).toBe(before[0].id);
    expect(after[0].from).not.toBe(before[0].from);
  });
});

describe('a first check in slices', () => {
  it('leaves blocks it has not seen for the next pass once its time is up', () => {
    const seen = 'Det det er set før.';
    checkRichText(docOf(paragraph(text(seen))), null);
    const doc = docOf(paragraph(text('Nyt nyt afsnit.')), paragraph(text(seen)));
    const late = checkRichTextWithin(doc, null, 0);
    expect(late.complete).toBe(false);
    expect(late.findings.map((f) => f.found)).toEqual([' det']);
    const next = checkRichTextWithin(doc, null, Infinity);
    expect(next.complete).toBe(true);
    expect(next.findings.map((f) => f.found)).toEqual([' nyt', ' det']);
  });
});

describe('fields of sheets and slides', () => {
  it('checks each field by itself with its place, offsets into its own text', () => {
    const shown = checkFields(
      [
        { id: 'a1', where: 'A1', text: 'Det det er godt.' },
        { id: 'b2', where: 'B2', text: 'En hhuus' },
        { id: 'c3', where: 'C3', text: 'Alt er fint.' },
      ],
      dictionary,
    );
    expect(shown.map((f) => [f.where, f.kind, f.from, f.to, f.found])).toEqual([
      ['A1', 'style', 3, 7, ' det'],
      ['B2', 'spelling', 3, 8, 'hhuus'],
    ]);
    expect(new Set(shown.map((f) => f.id)).size).toBe(2);
  });
});

describe('abbreviations the dictionary knows with their full stop', () => {
  /** [kind, found] of a sheet cell holding `value`, grammar and spelling together. */
  const cell = (value: string) =>
    checkFields([{ id: 'a3', where: 'A3', text: value }], dictionary).map((f) => [f.kind, f.found]);

  it.each<[string, string, string[][]]>([
    ['an amount in kroner', '62,25 kr.', []],
    ['kroner in mid-sentence', 'Det koster 62,25 kr. i alt.', []],
    ['fx with its stop', 'fx. en bog', []],
    ['bl.a. before a word', 'bl.a. hunde', []],
    ['several in one text', 'Se nr. 5, ca. 3 stk. og evt. mere, dvs. osv.', []],
    ['a capital word after kr. opens a sentence', 'Det er 5 kr. Og så', []],
    ['so a misspelt capital word there is flagged, not passed as a name', 'Det er 5 kr. Ogg så', [['spelling', 'Ogg']]],
    ['a misspelling before a full stop', 'en bgo.', [['spelling', 'bgo']]],
    ['kr without its stop', 'Det er 5 kr, tak.', [['spelling', 'kr']]],
    ['a known word\'s stop still ends the sentence', 'Et hus. nu', [['punctuation', 'n']]],
    ['no capital asked for after an abbreviation outside the fixed list', 'Køb 3 stk. æbler i afd. syd', []],
    ['the capital is still asked for after a misspelling', 'Et hhuus. nu', [['spelling', 'hhuus'], ['punctuation', 'n']]],
  ])('%s: %s', (_, value, expected) => {
    expect(cell(value)).toEqual(expected);
  });

  it('asks for the capital after such a stop while there is no dictionary', () => {
    expect(checkFields([{ id: 'a3', where: 'A3', text: 'Køb 3 stk. æbler' }], null).map((f) => f.found)).toEqual(['æ']);
  });
});

describe('the shared load', () => {
  it('shares one start between callers and forgets a failed one', async () => {
    let starts = 0;
    const load = sharedLoader(async () => {
      starts++;
      if (starts === 1) throw new Error('Ordlisten mangler: da.dic');
      return 'loaded';
    });
    const [first, second] = [load(), load()];
    await expect(first).rejects.toThrow('Ordlisten mangler: da.dic');
    await expect(second).rejects.toThrow('Ordlisten mangler: da.dic');
    expect(await load()).toBe('loaded');
    expect(await load()).toBe('loaded');
    expect(starts).toBe(2);
  });
});
