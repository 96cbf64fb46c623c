// @vitest-environment jsdom
// The card list on a real database, read live as a caller reads it.
// Groups: numbers, empty texts and disabled moves; saving the text (after the
// pause, on leaving the field, on unmount; only the card text published); a
// save that fails; moving, deleting and adding (the focus, one card for a double press).

import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createCueCard, listDeckCards, type CueCardRow } from '../../../data/cueCards';
import { subscribeChanges } from '../../../data/changes';
import { createNote } from '../../../data/notes';
import { damageTableForTesting, useTestDatabase } from '../../../data/testing';
import { makeTree, recordChanges } from '../../../data/testTree';
import { useLiveQuery } from '../../../data/useLiveQuery';
import { ToastProvider } from '../../../shell/kit/toast';
import { CueCardList, type CueCardListProps } from './CueCardList';

useTestDatabase();
afterEach(async () => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
});

async function deckWithCards(...contents: string[]): Promise<string> {
  const { subjectId } = await makeTree();
  const deckId = await createNote(subjectId, null, 'presentation', 'Slides');
  for (const content of contents) await createCueCard({ deckId, slideId: 's1' }, content);
  return deckId;
}

/** The slide's cards read live, as the editor's pane reads them. */
function SlideCards({ deckId, ...rest }: { deckId: string } & Partial<CueCardListProps>) {
  const { data } = useLiveQuery(() => listDeckCards(deckId), [deckId], { tables: ['cue_card'] });
  if (!data) return null;
  return <CueCardList cards={data.filter((card) => card.slide_id === 's1')} target={{ deckId, slideId: 's1' }} {...rest} />;
}

function show(deckId: string, props: Partial<CueCardListProps> = {}) {
  return render(
    <ToastProvider>
      <SlideCards deckId={deckId} {...props} />
    </ToastProvider>,
  );
}

const fields = () => screen.queryAllByRole('textbox', { name: 'Talekort' }) as HTMLTextAreaElement[];
/** The next change set published. */
const nextChange = () =>
  new Promise<readonly string[]>((resolve) => {
    const stop = subscribeChanges((changes) => (stop(), resolve([...changes])));
  });
const stored = async (deckId: string) => (await listDeckCards(deckId)).map((card) => card.content);

describe('what the list shows', () => {
  it('numbers the cards from numberFrom and disables the moves at the ends', async () => {
    const deckId = await deckWithCards('Hej', 'Midt', 'Tak');
    show(deckId, { numberFrom: 4 });
    await waitFor(() => expect(fields()).toHaveLength(3));
    expect(fields().map((field) => field.value)).toEqual(['Hej', 'Midt', 'Tak']);
    expect(screen.getAllByTitle('Kortnummer').map((number) => number.textContent)).toEqual(['4', '5', '6']);
    const up = screen.getAllByRole('button', { name: 'Flyt op' }) as HTMLButtonElement[];
    const down = screen.getAllByRole('button', { name: 'Flyt ned' }) as HTMLButtonElement[];
    expect(up.map((button) => button.disabled)).toEqual([true, false, false]);
    expect(down.map((button) => button.disabled)).toEqual([false, false, true]);
  });

  it.each([
    ['the default', undefined, 'Ingen talekort endnu.'],
    ['the caller’s', 'Ingen talekort til denne slide.', 'Ingen talekort til denne slide.'],
  ])('shows %s empty text without cards', async (_, emptyText, shown) => {
    show(await deckWithCards(), { emptyText });
    expect(await screen.findByText(shown)).toBeTruthy();
  });

  it('shows nothing but the add button when the empty text is ""', async () => {
    const { container } = show(await deckWithCards(), { emptyText: '' });
    await screen.findByRole('button', { name: 'Tilføj talekort' });
    expect(container.querySelector('.cue-cards-empty')).toBeNull();
  });

  it('puts the caller’s extra actions on each card', async () => {
    const deckId = await deckWithCards('a', 'b');
    const extraActions = (card: CueCardRow) => <button type="button">Knyt {card.content}</button>;
    show(deckId, { extraActions });
    expect(await screen.findByRole('button', { name: 'Knyt a' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Knyt b' })).toBeTruthy();
  });
});

describe('saving the text', () => {
  it('saves 500 ms after the last change, publishing only the card text', async () => {
    const deckId = await deckWithCards('');
    show(deckId);
    await waitFor(() => expect(fields()).toHaveLength(1));
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const changes = recordChanges();
    fireEvent.change(fields()[0], { target: { value: 'Hej' } });
    await act(() => vi.advanceTimersByTimeAsync(300));
    fireEvent.change(fields()[0], { target: { value: 'Hej med' } });
    await act(() => vi.advanceTimersByTimeAsync(499));
    expect(await stored(deckId)).toEqual(['']);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(await stored(deckId)).toEqual(['Hej med']);
    expect(changes).toEqual([['cue_card.content']]);
    // The list kept the student's text while it was being saved.
    expect(fields()[0].value).toBe('Hej med');
  });

  it.each([
    ['leaving the field', () => fireEvent.blur(fields()[0])],
    ['the list going away', () => cleanup()],
  ])('saves at once on %s', async (_, leave) => {
    const deckId = await deckWithCards('');
    show(deckId);
    await waitFor(() => expect(fields()).toHaveLength(1));
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const published = nextChange();
    fireEvent.change(fields()[0], { target: { value: 'Husk tallene' } });
    leave();
    // No timer runs: the save does not wait for the pause.
    await published;
    expect(await stored(deckId)).toEqual(['Husk tallene']);
  });
});

describe('a save that fails', () => {
  it('says why once, keeps the text, and saves it once the database answers again', async () => {
    const deckId = await deckWithCards('');
    const cards = await listDeckCards(deckId);
    // Shown from rows read before the fault, so only the save meets it.
    render(
      <ToastProvider>
        <CueCardList cards={cards} target={{ deckId, slideId: 's1' }} />
      </ToastProvider>,
    );
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const restore = await damageTableForTesting('cue_card');
    fireEvent.change(fields()[0], { target: { value: 'Første' } });
    fireEvent.blur(fields()[0]);
    const reason = 'Databasefilen er beskadiget, så dine data kunne ikke læses. Intet er slettet. Prøv at genstarte appen.';
    await screen.findByText(reason);
    fireEvent.change(fields()[0], { target: { value: 'Første udkast' } });
    fireEvent.blur(fields()[0]);
    await waitFor(() => expect(console.error).toHaveBeenCalledTimes(2));
    expect(screen.getAllByText(reason)).toHaveLength(1);
    expect(fields()[0].value).toBe('Første udkast');
    restore();
    fireEvent.change(fields()[0], { target: { value: 'Første udkast!' } });
    fireEvent.blur(fields()[0]);
    await waitFor(async () => expect(await stored(deckId)).toEqual(['Første udkast!']));
  });
});

describe('changing the list', () => {
  it('moves a card down and up, storing the whole order', async () => {
    const deckId = await deckWithCards('a', 'b', 'c');
    show(deckId);
    await waitFor(() => expect(fields()).toHaveLength(3));
    fireEvent.click(screen.getAllByRole('button', { name: 'Flyt ned' })[0]);
    await waitFor(() => expect(fields().map((field) => field.value)).toEqual(['b', 'a', 'c']));
    expect(await stored(deckId)).toEqual(['b', 'a', 'c']);
    fireEvent.click(screen.getAllByRole('button', { name: 'Flyt op' })[2]);
    await waitFor(() => expect(fields().map((field) => field.value)).toEqual(['b', 'c', 'a']));
    expect((await listDeckCards(deckId)).map((card) => [card.content, card.sort])).toEqual([['b', 0], ['c', 1], ['a', 2]]);
  });

  it('deletes a card at once', async () => {
    const deckId = await deckWithCards('a', 'b');
    show(deckId);
    await waitFor(() => expect(fields()).toHaveLength(2));
    fireEvent.click(screen.getAllByRole('button', { name: 'Slet talekort' })[0]);
    await waitFor(() => expect(fields().map((field) => field.value)).toEqual(['b']));
    expect(await stored(deckId)).toEqual(['b']);
  });

  it('adds a card on the target and gives it the focus', async () => {
    const deckId = await deckWithCards('a');
    show(deckId);
    await waitFor(() => expect(fields()).toHaveLength(1));
    fireEvent.click(screen.getByRole('button', { name: 'Tilføj talekort' }));
    await waitFor(() => expect(fields()).toHaveLength(2));
    await waitFor(() => expect(document.activeElement).toBe(fields()[1]));
    expect((await listDeckCards(deckId)).map((card) => [card.slide_id, card.sort, card.content])).toEqual([['s1', 0, 'a'], ['s1', 1, '']]);
  });

  it.each<[string, (button: HTMLElement) => Promise<void>]>([
    ['a second press while the first is being written', async (button) => {
      fireEvent.click(button, { detail: 1 });
      fireEvent.click(button, { detail: 1 });
    }],
    ['the second click of a double click', async (button) => {
      fireEvent.click(button, { detail: 1 });
      await waitFor(() => expect(fields()).toHaveLength(1));
      fireEvent.click(button, { detail: 2 });
    }],
  ])('adds one card for %s', async (_, press) => {
    const deckId = await deckWithCards();
    show(deckId);
    await press(await screen.findByRole('button', { name: 'Tilføj talekort' }));
    // Writes run in order: once the list shows a card, a second create would be stored too.
    await waitFor(() => expect(fields()).toHaveLength(1));
    expect(await stored(deckId)).toEqual(['']);
  });
});
