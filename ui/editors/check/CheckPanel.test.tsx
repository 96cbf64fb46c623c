// @vitest-environment jsdom
// The check panel over a plain text field with a stand-in dictionary (the
// real one is in the browser and desktop tests): the footer for each load
// outcome, ignoring a word everywhere and a finding by itself, and fixes
// acting on a fresh check rather than the offsets the row was drawn with.

import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Dictionary } from './dictionary';
import { applyFix, type ShownFinding } from './findings';
import { checkFields } from './textCheck';

const load = vi.hoisted(() => ({ result: null as null | Promise<unknown> }));
vi.mock('./dictionary', async (original) => ({
  ...(await original<typeof import('./dictionary')>()),
  loadDictionary: () => load.result!,
}));
const { CheckPanel } = await import('./CheckPanel');

afterEach(cleanup);

/** A dictionary that knows every word but the ones given, and suggests "hus". */
function dictionaryWithout(...unknown: string[]): Dictionary {
  return {
    spellingOf: (text) => ({
      findings: [...text.matchAll(/\p{L}+/gu)]
        .filter((m) => unknown.includes(m[0]))
        .map((m) => ({ from: m.index!, to: m.index! + m[0].length, kind: 'spelling' as const, message: 'Ordet findes ikke i ordlisten.', suggestions: [] })),
      abbreviationStops: [],
    }),
    suggest: async () => ['hus'],
    subscribe: () => () => {},
  };
}

/** A panel over one text field; returns the field's current text and the calls. */
function panelOver(initial: string) {
  let text = initial;
  const listeners = new Set<() => void>();
  const applied: Array<[ShownFinding, string]> = [];
  const find = (dictionary: Dictionary | null) => checkFields([{ id: 'f', where: '', text }], dictionary);
  render(
    <CheckPanel
      find={find}
      subscribe={(listener) => {
        listeners.add(listener);
        return () => listeners.delete(listener);
      }}
      onShow={() => {}}
      onApply={(finding, replacement) => {
        applied.push([finding, replacement]);
        text = applyFix(text, finding, replacement);
        listeners.forEach((l) => l());
      }}
      onClose={() => {}}
    />,
  );
  return {
    applied,
    get text() {
      return text;
    },
    edit(next: string) {
      text = next;
      listeners.forEach((l) => l());
    },
  };
}

const marks = () => [...document.querySelectorAll('.check-finding mark')].map((m) => m.textContent);

describe('footer', () => {
  it('tells that the dictionary loads, then that it runs locally', async () => {
    let ready!: (d: Dictionary) => void;
    load.result = new Promise((resolve) => (ready = resolve));
    panelOver('Det er fint.');
    expect(screen.getByText('Indlæser ordlisten…')).toBeTruthy();
    await act(async () => ready(dictionaryWithout()));
    expect(screen.getByText('Kører kun på din computer. Fanger ikke alle fejl.')).toBeTruthy();
    expect(screen.getByText('Ingen fund')).toBeTruthy();
  });

  it('keeps the grammar findings when the dictionary fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    load.result = Promise.reject(new Error('Ordlisten mangler: da.aff'));
    panelOver('Jeg kan spiser hhuus.');
    await screen.findByText('Stavekontrollen kunne ikke indlæses. De øvrige tjek virker.');
    expect(marks()).toEqual(['spiser']);
    expect(screen.getByText('1 fund')).toBeTruthy();
  });
});

describe('ignoring and fixing', () => {
  it('ignores a dictionary word everywhere, and any other finding by itself', async () => {
    load.result = Promise.resolve(dictionaryWithout('hhuus'));
    panelOver('Et hhuus og et hhuus.  Og  mere.');
    await waitFor(() => expect(marks()).toEqual(['hhuus', 'hhuus', '  ', '  ']));
    fireEvent.click(screen.getAllByRole('button', { name: 'Ignorer' })[0]);
    expect(marks()).toEqual(['  ', '  ']);
    fireEvent.click(screen.getAllByRole('button', { name: 'Ignorer' })[1]);
    expect(marks()).toEqual(['  ']);
    expect(screen.getByText('1 fund')).toBeTruthy();
  });

  it('applies a fix at the finding\'s current place after text well before it changed', async () => {
    load.result = Promise.resolve(dictionaryWithout());
    const tail = 'Her kommer en lang indledning. Det det er godt.';
    const field = panelOver(tail);
    await waitFor(() => expect(marks()).toEqual([' det']));
    field.edit(`Nå. ${tail}`);
    fireEvent.click(screen.getByRole('button', { name: 'Ret' }));
    expect(field.text).toBe('Nå. Her kommer en lang indledning. Det er godt.');
  });

  it('does nothing for a finding that is gone', async () => {
    load.result = Promise.resolve(dictionaryWithout());
    const field = panelOver('Det det er godt.');
    await waitFor(() => expect(marks()).toEqual([' det']));
    field.edit('Det er godt.');
    fireEvent.click(screen.getByRole('button', { name: 'Ret' }));
    expect(field.applied).toEqual([]);
  });

  it('offers the suggestions of a shown dictionary finding', async () => {
    load.result = Promise.resolve(dictionaryWithout('hhuus'));
    const field = panelOver('Et hhuus.');
    fireEvent.click(await screen.findByRole('button', { name: 'hus' }));
    expect(field.text).toBe('Et hus.');
  });
});
