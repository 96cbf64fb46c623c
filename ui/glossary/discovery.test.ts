// Glossary discovery.
// Groups: term-like text and the pieces a note yields (tables); scoring and
// keeping across notes and subjects; reuse of what a note yields.

import { describe, expect, it } from 'vitest';
import {
  createGlossaryDiscovery, definitionsOf, emphasisedPhrases, findGlossaryCandidates, isTermLike, sentencesOf,
  type DiscoveryNote,
} from './discovery';

const none = { known: new Set<string>(), hidden: new Set<string>() };

let nextId = 0;
function note(text: string, extra: Partial<DiscoveryNote> = {}): DiscoveryNote {
  nextId += 1;
  return {
    id: `n${nextId}`, title: `Note ${nextId}`, text, json: '', subjectId: 'bio', subjectName: 'Biologi',
    subjectColor: 'mint', topic: 'Celler', ...extra,
  };
}

function doc(...paragraphs: unknown[]): string {
  return JSON.stringify({ type: 'doc', content: paragraphs });
}
const bold = (text: string, more: string[] = []) => ({
  type: 'paragraph', content: [{ type: 'text', text, marks: [{ type: 'bold' }, ...more.map((type) => ({ type }))] }],
});

describe('isTermLike', () => {
  it.each([
    ['Metafor', true],
    ['  Sociale medier ', true],
    ['Det', false], // a stop word
    ['Ånd', false], // one word under four letters
    ['eksempel', false], // everyday word
    ['Udbud og efterspørgsel', true],
    ['og efterspørgsel', false], // starts with a stop word
    ['Udbud og', false], // ends with one
    ['Et to tre fire', false], // four words
    ['CO2-udledning', false], // a digit
    ['Anti-inflation', true],
    ['-Metafor', false],
    ['A'.repeat(41), false],
  ])('%j is %s', (text, expected) => {
    expect(isTermLike(text)).toBe(expected);
  });
});

describe('what a text yields', () => {
  it('splits sentences after punctuation and at line breaks, dropping short pieces', () => {
    expect(sentencesOf('Første sætning. Anden! Ja?\n\nTredje linje\nok')).toEqual(['Første sætning.', 'Anden!', 'Tredje linje']);
  });

  it.each([
    ['a definition line', 'Metafor: et billedligt udtryk', { name: 'Metafor', context: 'Metafor: et billedligt udtryk' }],
    ['a bulleted line with a dash', '  • Fotosyntese – planters omdannelse af lys', { name: 'Fotosyntese', context: 'Fotosyntese – planters omdannelse af lys' }],
    ['a definition sentence', 'Inflation er en stigning i det generelle prisniveau.', { name: 'Inflation', context: 'Inflation er en stigning i det generelle prisniveau.' }],
    ['an article dropped', 'En metafor betyder et billedligt udtryk.', { name: 'metafor', context: 'En metafor betyder et billedligt udtryk.' }],
    ['a naming sentence', 'Det kaldes “fotosyntese”.', { name: 'fotosyntese', context: 'Det kaldes “fotosyntese”.' }],
    ['two named words', 'Dette hedder Sociale medier', { name: 'Sociale medier', context: 'Dette hedder Sociale medier' }],
  ])('finds %s', (_name, text, expected) => {
    expect(definitionsOf(text)).toEqual([expected]);
  });

  it.each([
    ['a stop word as the name', 'Det er en god idé at læse.'],
    ['"er" not followed by a defining word', 'Inflation er høj i år og stiger.'],
    ['a too short explanation', 'Metafor: kort'],
    ['a stop word inside a line name', 'Ting og sager: mange forskellige ting'],
    ['a name of four words', 'Min store gamle bil er en folkevogn.'],
  ])('finds nothing in %s', (_name, text) => {
    expect(definitionsOf(text)).toEqual([]);
  });

  it('lets one sentence both define and name', () => {
    expect(definitionsOf('Den proces kaldes “fotosyntese”.').map((found) => found.name)).toEqual(['proces', 'fotosyntese']);
  });

  it('takes bold and highlighted text without its frame, short headings, and never code', () => {
    const json = doc(
      { type: 'heading', content: [{ type: 'text', text: 'Cellens ' }, { type: 'text', text: 'opbygning', marks: [{ type: 'bold' }] }] },
      { type: 'heading', content: [{ type: 'text', text: 'En overskrift med mange ord' }] },
      bold(' “Mitokondrie”: '),
      { type: 'paragraph', content: [{ type: 'text', text: 'Ribosom', marks: [{ type: 'highlight' }] }] },
      bold('kode', ['code']),
      bold(' ... '),
    );
    expect(emphasisedPhrases(json)).toEqual(['Cellens opbygning', 'Mitokondrie', 'Ribosom']);
    expect(emphasisedPhrases('{not json')).toEqual([]);
  });
});

describe('findGlossaryCandidates', () => {
  it('suggests Metafor from its definition line and Inflation from a definition sentence', () => {
    const found = findGlossaryCandidates(
      [note('Metafor: et billedligt udtryk\nDet er en god idé.', { subjectId: 'da', subjectName: 'Dansk', topic: 'Lyrik' }),
        note('Inflation er en stigning i det generelle prisniveau.', { subjectId: 'sa', subjectName: 'Samfundsfag', topic: 'Økonomi' })],
      none,
    );
    expect(found.map(({ name, definition, topic, score }) => ({ name, definition, topic, score }))).toEqual([
      { name: 'Inflation', definition: 'Inflation er en stigning i det generelle prisniveau.', topic: 'Økonomi', score: 6 },
      { name: 'Metafor', definition: 'Metafor: et billedligt udtryk', topic: 'Lyrik', score: 6 },
    ]);
  });

  it('suggests a bold word (4 points) with the first sentence holding it', () => {
    const [found] = findGlossaryCandidates(
      [note('Her ses en celle. Hver celle har et mitokondrie, som laver energi.', { json: doc(bold('Mitokondrie')) })],
      none,
    );
    expect(found).toMatchObject({ name: 'Mitokondrie', score: 4, definition: '', sentence: 'Hver celle har et mitokondrie, som laver energi.' });
  });

  it('suggests a long word frequent in one subject only', () => {
    const three = 'fotosyntese her, fotosyntese der og fotosyntese igen.';
    const alone = findGlossaryCandidates([note(three), note('Ingen af ordene.', { subjectId: 'ke', subjectName: 'Kemi' })], none);
    expect(alone).toMatchObject([{ name: 'Fotosyntese', score: 4, subjectId: 'bio' }]);
    const shared = findGlossaryCandidates([note(three), note(three, { subjectId: 'ke', subjectName: 'Kemi' })], none);
    expect(shared).toEqual([]);
  });

  it('skips stop words, everyday words, saved names and dismissed keys in any subject', () => {
    const notes = [
      note('Metafor: et billedligt udtryk'),
      note('Metafor: et billedligt udtryk', { subjectId: 'da', subjectName: 'Dansk' }),
      note('Inflation er en stigning i priserne.'),
      note('selvfølgelig selvfølgelig selvfølgelig selvfølgelig'),
    ];
    expect(findGlossaryCandidates(notes, { known: new Set(['inflation']), hidden: new Set(['metafor']) })).toEqual([]);
  });

  it('adds up a term over notes, keeps the most written form, counts notes and the main topic', () => {
    const [found] = findGlossaryCandidates(
      [
        note('Metafor: et billedligt udtryk', { topic: 'Lyrik' }),
        note('metafor: endnu en forklaring af ordet', { topic: 'Prosa' }),
        note('metafor – og en tredje forklaring her', { topic: 'Prosa' }),
      ],
      none,
    );
    expect(found).toMatchObject({ key: 'metafor', name: 'Metafor', score: 18, topic: 'Prosa', definition: 'Metafor: et billedligt udtryk' });
    expect(found.noteIds).toHaveLength(3);
  });

  it('cuts a long example sentence to 240 characters', () => {
    const long = `Metafor: ${'a'.repeat(300)}`;
    const [found] = findGlossaryCandidates([note(long)], none);
    expect(found.sentence).toHaveLength(238);
    expect(found.sentence.endsWith('…')).toBe(true);
  });

  it('orders by score, then name, and keeps at most perSubject per subject', () => {
    const found = findGlossaryCandidates(
      [note('Cytoplasma: væsken i cellen her\nAlbumin: et protein i blodet\nBlodplade: hjælper blodet at størkne', {
        json: doc(bold('Cytoplasma')),
      })],
      { ...none, perSubject: 2 },
    );
    expect(found.map((term) => [term.name, term.score])).toEqual([['Cytoplasma', 10], ['Albumin', 6]]);
  });
});

describe('a kept discovery', () => {
  it('reads a note again only when its change time moved', () => {
    const discover = createGlossaryDiscovery();
    const first = note('Metafor: et billedligt udtryk', { updatedAt: 't1' });
    expect(discover([first], none).map((term) => term.name)).toEqual(['Metafor']);
    // Same change time and length: the kept yield stands, the text is not read again.
    const sameStamp = 'Allegori: en udvidet metafors';
    expect(sameStamp.length).toBe(first.text.length);
    expect(discover([{ ...first, text: sameStamp }], none).map((term) => term.name)).toEqual(['Metafor']);
    // Same change time, another length (two saves in one millisecond): read again.
    expect(discover([{ ...first, text: 'Allegori: en udvidet metafor' }], none).map((term) => term.name)).toEqual(['Allegori']);
    const changed = { ...first, text: 'Allegori: en udvidet metafor', updatedAt: 't2' };
    expect(discover([changed], none).map((term) => term.name)).toEqual(['Allegori']);
  });
});
