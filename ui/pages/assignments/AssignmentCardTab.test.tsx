// @vitest-environment jsdom
// The assignment page's cue-card tab on a real database. Groups: what it
// shows (sections, groups, numbers, the header); new cards by heading;
// moving cards to a slide or a heading; leaving right after typing (another
// tab, another page); the two saves with their toasts and the newest text.

import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { Route } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAssignment, getAssignment, linkNoteToAssignment } from '../../data/assignments';
import { createCueCard, listAssignmentCards } from '../../data/cueCards';
import { createNote, getNote, saveNoteContent } from '../../data/notes';
import { useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { address, cleanUpPagesAfterEach, renderRoutes } from '../pageTesting';
import AssignmentPage from './AssignmentPage';
import { deckJson, documentJson } from '../../editors/deck/cards/cardsFixture';

useTestDatabase();
cleanUpPagesAfterEach();

const downloads: Blob[] = [];
beforeEach(() => {
  downloads.length = 0;
  URL.createObjectURL = vi.fn((blob: Blob) => (downloads.push(blob), `blob:test/${downloads.length}`));
  URL.revokeObjectURL = vi.fn();
  HTMLAnchorElement.prototype.click = vi.fn();
});
afterEach(() => vi.restoreAllMocks());

/** An assignment "Fremlæggelse" whose text has the headings Indledning and Metode, with the presentation "Klima" of two slides. */
async function assignment() {
  const { subjectId } = await makeTree();
  const id = await createAssignment({ subjectId, title: 'Fremlæggelse' });
  const mainId = (await getAssignment(id))!.main_note_id!;
  await saveNoteContent(mainId, documentJson(['h', 'Indledning'], ['p', 'tekst'], ['h', 'Metode']), 'Indledning tekst Metode');
  const deckId = await createNote(subjectId, null, 'presentation', 'Klima', id);
  await saveNoteContent(deckId, deckJson(['s1', 'Intro'], ['s2']), 'Intro');
  return { subjectId, id, deckId };
}

function openTab(id: string) {
  renderRoutes(<Route path="/assignments/:id" element={<AssignmentPage />} />, { entries: [`/assignments/${id}?tab=cards`] });
}

/** Each group shown as its label and its cards as "number text". */
function shownGroups(within_: HTMLElement = document.body) {
  return [...within_.querySelectorAll('.card-group')].map((group) => [
    group.querySelector('.card-group-label')!.textContent,
    ...[...group.querySelectorAll('.cue-card')].map(
      (card) => `${card.querySelector('.cue-card-number')!.textContent} ${(card.querySelector('textarea') as HTMLTextAreaElement).value}`,
    ),
  ]);
}

/** A downloaded file's bytes (jsdom's Blob reads only through a FileReader). */
function bytesOf(blob: Blob): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(blob);
  });
}

const section = (name: string) => screen.getByRole('region', { name });
const contents = async (id: string) => (await listAssignmentCards(id)).map((card) => [card.content, card.slide_id, card.anchor]);

describe('what the tab shows', () => {
  it('numbers the slides’ cards first, then the headings’, with the count in the header', async () => {
    const { id, deckId } = await assignment();
    await createCueCard({ assignmentId: id, anchor: 'Metode' }, 'Metode-kort');
    await createCueCard({ deckId, slideId: 's2' }, 'Anden');
    await createCueCard({ deckId, slideId: 's1' }, 'Hej');
    await createCueCard({ deckId, slideId: 'slettet' }, 'Løs');
    await createCueCard({ assignmentId: id, anchor: null }, 'Tak');
    openTab(id);
    expect(await screen.findByText('5 talekort i den rækkefølge, du skal sige dem.')).toBeTruthy();
    expect(shownGroups(section('Klima'))).toEqual([
      ['Slide 1: Intro', '1 Hej'],
      ['Slide 2', '2 Anden'],
      ['Ikke knyttet til en slide', '3 Løs'],
    ]);
    expect(shownGroups(section('Uden præsentation'))).toEqual([
      ['Generelt', '4 Tak'],
      ['Metode', '5 Metode-kort'],
    ]);
    expect(within(section('Klima')).getAllByRole('button', { name: 'Knyt til slide' })).toHaveLength(1);
    expect(within(section('Uden præsentation')).getAllByRole('button', { name: 'Knyt til en del af opgaven' })).toHaveLength(2);
  });

  it('lists the cards of a presentation linked as material', async () => {
    const { subjectId, id } = await assignment();
    const linked = await createNote(subjectId, null, 'presentation', 'Lånt');
    await saveNoteContent(linked, deckJson(['u1', 'Start']), 'Start');
    await linkNoteToAssignment(id, linked);
    await createCueCard({ deckId: linked, slideId: 'u1' }, 'Fra materialet');
    openTab(id);
    await waitFor(() => expect(shownGroups(section('Lånt'))).toEqual([['Slide 1: Start', '1 Fra materialet']]));
  });

  it('without cards: the invitation, the saves disabled, empty slides and the box for new cards', async () => {
    const { id } = await assignment();
    openTab(id);
    expect(await screen.findByText('Talekort hjælper dig med at holde tråden, når du fremlægger.')).toBeTruthy();
    for (const name of ['Udskriv (PDF)', 'Gem som tekst']) expect((screen.getByRole('button', { name }) as HTMLButtonElement).disabled).toBe(true);
    expect(within(section('Klima')).getAllByText('Ingen talekort til denne slide.')).toHaveLength(2);
    const choice = screen.getByRole('combobox', { name: 'Nye kort til' }) as HTMLSelectElement;
    expect([...choice.options].map((option) => option.textContent)).toEqual(['Generelt', 'Indledning', 'Metode']);
    expect(choice.selectedOptions[0].textContent).toBe('Generelt');
  });
});

describe('new cards without presentation', () => {
  it.each<[string, string | null]>([
    ['Generelt', null],
    ['Metode', 'Metode'],
  ])('a card added for %s goes to that group, which takes over from the box, and gets the focus', async (heading, anchor) => {
    const { id, deckId } = await assignment();
    await createCueCard({ deckId, slideId: 's1' }, 'Hej');
    openTab(id);
    const choice = (await screen.findByRole('combobox', { name: 'Nye kort til' })) as HTMLSelectElement;
    fireEvent.change(choice, { target: { value: String([...choice.options].findIndex((option) => option.textContent === heading)) } });
    fireEvent.click(within(section('Uden præsentation')).getByRole('button', { name: 'Tilføj talekort' }));
    await waitFor(() => expect(shownGroups(section('Uden præsentation'))).toEqual([[heading, '2 ']]));
    expect(screen.queryByRole('combobox', { name: 'Nye kort til' })).toBeNull();
    await waitFor(() => expect(document.activeElement).toBe(within(section('Uden præsentation')).getByRole('textbox', { name: 'Talekort' })));
    expect(await contents(id)).toEqual([['Hej', 's1', null], ['', null, anchor]]);
  });
});

describe('moving a card', () => {
  it('ties a card of a deleted slide to a slide, keeping its text', async () => {
    const { id, deckId } = await assignment();
    await createCueCard({ deckId, slideId: 'slettet' }, 'Løs tanke');
    openTab(id);
    fireEvent.click(await within(await screen.findByRole('region', { name: 'Klima' })).findByRole('button', { name: 'Knyt til slide' }));
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Slide 2' }));
    await waitFor(() => expect(shownGroups(section('Klima'))).toEqual([['Slide 1: Intro'], ['Slide 2', '1 Løs tanke']]));
    expect(await contents(id)).toEqual([['Løs tanke', 's2', null]]);
  });

  it('ties a general card to a heading and back', async () => {
    const { id } = await assignment();
    await createCueCard({ assignmentId: id, anchor: null }, 'Pointe');
    openTab(id);
    fireEvent.click(await screen.findByRole('button', { name: 'Knyt til en del af opgaven' }));
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Indledning' }));
    await waitFor(() => expect(shownGroups(section('Uden præsentation'))).toEqual([['Indledning', '1 Pointe']]));
    fireEvent.click(screen.getByRole('button', { name: 'Knyt til en del af opgaven' }));
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Generelt' }));
    await waitFor(() => expect(shownGroups(section('Uden præsentation'))).toEqual([['Generelt', '1 Pointe']]));
    expect(await contents(id)).toEqual([['Pointe', null, null]]);
  });
});

describe('a new presentation, its content still blank', () => {
  it.each<[string, (id: string, deckId: string) => Promise<void>]>([
    ['a card added on its slide', async () => {
      fireEvent.click(within(await screen.findByRole('region', { name: 'Slide 1' })).getByRole('button', { name: 'Tilføj talekort' }));
    }],
    ['a loose card tied to its slide', async (_, deckId) => {
      await createCueCard({ deckId, slideId: null }, '');
      fireEvent.click(await screen.findByRole('button', { name: 'Knyt til slide' }));
      fireEvent.click(await screen.findByRole('menuitem', { name: 'Slide 1' }));
    }],
  ])('keeps %s on that slide when the tab is opened again', async (_, tie) => {
    const { subjectId, id } = await assignment();
    const deckId = await createNote(subjectId, null, 'presentation', 'Ny', id);
    openTab(id);
    await tie(id, deckId);
    await waitFor(() => expect(shownGroups(section('Ny'))).toEqual([['Slide 1', '1 ']]));
    cleanup();
    openTab(id);
    await waitFor(() => expect(shownGroups(section('Ny'))).toEqual([['Slide 1', '1 ']]));
    const stored = JSON.parse((await getNote(deckId))!.content_json) as { slides: Array<{ id: string }> };
    expect((await listAssignmentCards(id)).map((card) => card.slide_id)).toEqual([stored.slides[0].id]);
  });
});

describe('leaving right after typing', () => {
  it.each<[string, () => Promise<void>]>([
    [
      'for another tab',
      async () => {
        fireEvent.click(screen.getByRole('tab', { name: /Materiale/ }));
        await waitFor(() => expect(screen.getByRole('tab', { name: /Materiale/ }).getAttribute('aria-selected')).toBe('true'));
      },
    ],
    [
      'for the presentation’s page',
      async () => {
        fireEvent.click(screen.getByRole('button', { name: 'Åbn præsentation' }));
        await waitFor(() => expect(screen.getByText('Andet sted')).toBeTruthy());
      },
    ],
  ])('keeps the text when the student leaves %s', async (_, leave) => {
    const { id, deckId } = await assignment();
    await createCueCard({ deckId, slideId: 's1' }, '');
    openTab(id);
    const field = await screen.findByRole('textbox', { name: 'Talekort' });
    fireEvent.change(field, { target: { value: 'Husk at smile' } });
    await leave();
    expect(screen.queryByRole('textbox', { name: 'Talekort' })).toBeNull();
    await waitFor(async () => expect(await contents(id)).toEqual([['Husk at smile', 's1', null]]));
    if (address()?.startsWith('/notes/')) expect(address()).toBe(`/notes/${deckId}`);
  });
});

describe('saving the cards', () => {
  it('saves the text with the newest words and says where', async () => {
    const { id, deckId } = await assignment();
    await createCueCard({ deckId, slideId: 's1' }, 'Hej');
    await createCueCard({ assignmentId: id, anchor: null }, '');
    openTab(id);
    const fields = await screen.findAllByRole('textbox', { name: 'Talekort' });
    fireEvent.change(fields[1], { target: { value: 'Tak' } });
    fireEvent.click(screen.getByRole('button', { name: 'Gem som tekst' }));
    expect(await screen.findByText('Talekort gemt som tekst i din Overførsler-mappe som Talekort — Fremlæggelse.txt')).toBeTruthy();
    expect(new TextDecoder().decode(await bytesOf(downloads[0]))).toBe('Talekort — Fremlæggelse\n\n== Klima ==\n\n-- Slide 1: Intro --\n[1] Hej\n\n-- Generelt --\n[2] Tak\n');
  });

  it('saves the PDF and says where', async () => {
    const { id, deckId } = await assignment();
    await createCueCard({ deckId, slideId: 's1' }, 'Hej');
    openTab(id);
    fireEvent.click(await screen.findByRole('button', { name: 'Udskriv (PDF)' }));
    expect(await screen.findByText('Talekort gemt som PDF i din Overførsler-mappe som Talekort — Fremlæggelse.pdf', {}, { timeout: 10000 })).toBeTruthy();
    const bytes = await bytesOf(downloads[0]);
    expect(new TextDecoder('latin1').decode(bytes.subarray(0, 5))).toBe('%PDF-');
  });
});
