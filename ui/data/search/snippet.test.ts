// Snippets: where the window falls, how it is cut at whole words, and which
// words are marked.

import { describe, expect, it } from 'vitest';
import { makeSnippet } from './snippet';

function marked({ text, ranges }: { text: string; ranges: Array<[number, number]> }): string[] {
  return ranges.map(([start, end]) => text.slice(start, end));
}

describe('makeSnippet', () => {
  it('gives nothing for an empty or blank text', () => {
    expect(makeSnippet('', ['kemi'])).toEqual({ text: '', ranges: [] });
    expect(makeSnippet(' \n\t ', ['kemi'])).toEqual({ text: '', ranges: [] });
  });

  it('collapses white space and marks every matching word of a short text', () => {
    const snippet = makeSnippet('  Opgaven\n\nom   opgaver og Opgaverne ', ['opgav']);
    expect(snippet.text).toBe('Opgaven om opgaver og Opgaverne');
    expect(marked(snippet)).toEqual(['Opgaven', 'opgaver', 'Opgaverne']);
    expect(snippet.ranges[0]).toEqual([0, 7]);
  });

  it('marks a word whose stem starts with the term, and a word that starts with it', () => {
    expect(marked(makeSnippet('historien og matematikken', ['histori', 'matem']))).toEqual(['historien', 'matematikken']);
  });

  it('starts at the beginning and cuts after 180 characters at a whole word when nothing matches', () => {
    const words = Array.from({ length: 60 }, (_, i) => `ord${i}`).join(' ');
    const snippet = makeSnippet(words, ['kemi']);
    expect(snippet.text.startsWith('ord0 ord1 ')).toBe(true);
    expect(snippet.text.endsWith('…')).toBe(true);
    // "ord0 " … up to 180 characters; the word cut at 180 is dropped
    const kept = snippet.text.slice(0, -1);
    expect(kept.length).toBeLessThanOrEqual(180);
    expect(words.startsWith(kept)).toBe(true);
    expect(words[kept.length]).toBe(' ');
    expect(snippet.ranges).toEqual([]);
  });

  it('opens 90 characters before a match deep in the text, with … on both sides', () => {
    const before = 'alfa '.repeat(100);
    const after = ' omega'.repeat(100);
    const snippet = makeSnippet(`${before}fotosyntese${after}`, ['fotosyntes']);
    expect(snippet.text.startsWith('…alfa ')).toBe(true);
    expect(snippet.text.endsWith('omega…')).toBe(true);
    expect(marked(snippet)).toEqual(['fotosyntese']);
    const [start] = snippet.ranges[0];
    // 90 characters before the word, less the partial word dropped, plus "…"
    expect(start).toBeGreaterThan(80);
    expect(start).toBeLessThanOrEqual(91);
  });

  it('drops the partial words at both cuts', () => {
    const text = `${'x'.repeat(30)} ${'abcdefghij '.repeat(20)}kemi ${'klmnopqrst '.repeat(30)}`;
    const snippet = makeSnippet(text, ['kemi']);
    const inner = snippet.text.slice(1, -1);
    for (const word of inner.split(' ')) expect(['abcdefghij', 'kemi', 'klmnopqrst']).toContain(word);
  });
});
