// @vitest-environment jsdom
// Presenter mode in the desktop shell (the host's window call played by the
// test bridge): opening full screen as a dialog over the page; keys taken in
// the capture phase and kept from the page, modified keys let through;
// closing with the index shown last; the slide fitted to the window; the
// cue-card view with its cards, time and next slide; the control bar; and
// full screen left however the presentation ends (closing, the page going
// away, a failure while drawing), or never entered; and the photos shown
// from the elements decoded ahead, also after StrictMode has run the
// effects twice.
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installTestBridge, removeTestBridge } from '../../../shell/ipc/testBridge';
import { ToastProvider } from '../../../shell/kit/toast';
import { parseDeck } from '../model/deckContent';
import type { Deck } from '../model/deckFormat';
import { Presenter, type PresenterCard, type PresenterProps } from './Presenter';

const FULLSCREEN = 'plugin:window|set_fullscreen';

/** Five slides, each with one text "Tekst n"; slide 2 also has a title. */
const DECK: Deck = parseDeck(
  JSON.stringify({
    slides: [1, 2, 3, 4, 5].map((n) => ({
      id: `s${n}`,
      elements: [
        ...(n === 2 ? [{ id: 't2', type: 'text', role: 'title', text: 'Klimaet\nog mere' }] : []),
        { id: `b${n}`, type: 'text', text: `Tekst ${n}` },
      ],
    })),
  }),
);

const CARDS: PresenterCard[] = [
  { id: 'c1', slide_id: 's2', content: 'Start med\nspørgsmålet' },
  { id: 'c2', slide_id: 's2', content: '' },
  { id: 'c3', slide_id: 's2', content: '   ' },
  { id: 'c4', slide_id: 's3', content: 'Kun på tre' },
];

let invoke: ReturnType<typeof installTestBridge>;
let fullscreenCalls: boolean[];

function setWindow(width: number, height: number) {
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
  Object.defineProperty(window, 'innerHeight', { configurable: true, value: height });
}

beforeEach(() => {
  fullscreenCalls = [];
  invoke = installTestBridge({ [FULLSCREEN]: (body: unknown) => void fullscreenCalls.push((body as { value: boolean }).value) });
  setWindow(1440, 900);
});

afterEach(() => {
  cleanup();
  removeTestBridge();
  vi.useRealTimers();
});

function open(props: Partial<PresenterProps> = {}) {
  const onClose = vi.fn();
  const view = render(
    <ToastProvider>
      <Presenter deck={DECK} images={{}} cards={CARDS} start={0} withCards={false} onClose={onClose} {...props} />
    </ToastProvider>,
  );
  return { onClose, ...view };
}

const layer = () => screen.getByRole('dialog', { name: 'Præsentation' });
/** The body texts of the slides drawn ("Tekst n"), main slide first. */
const shownTexts = () => [...layer().querySelectorAll('[data-element-id^="b"]')].map((text) => text.textContent);
const press = (key: string, init: KeyboardEventInit = {}) => {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init });
  act(() => void (document.activeElement ?? document.body).dispatchEvent(event));
  return event;
};
const settle = () => act(async () => await vi.waitFor(() => expect(fullscreenCalls.length).toBeGreaterThan(0)));

describe('opening', () => {
  it('shows a dialog over the page and asks for full screen', async () => {
    open({ start: 2 });
    await settle();
    expect(layer().parentElement).toBe(document.body);
    expect(fullscreenCalls).toEqual([true]);
    expect(shownTexts()).toEqual(['Tekst 3']);
    expect(within(layer()).getByText('3 / 5')).toBeTruthy();
  });

  it.each([
    ['past the end', 9, 'Tekst 5'],
    ['before the start', -3, 'Tekst 1'],
  ])('starts on the nearest slide when the start index is %s', (_name, start, text) => {
    open({ start });
    expect(shownTexts()).toEqual([text]);
  });

  it('opens in the window when full screen is refused', async () => {
    invoke.mockImplementation(async () => {
      throw { code: 'window-not-ready', detail: 'window not found: main' };
    });
    const { onClose } = open();
    await act(async () => await vi.waitFor(() => expect(invoke).toHaveBeenCalledWith(FULLSCREEN, { value: true })));
    expect(shownTexts()).toEqual(['Tekst 1']);
    press('ArrowRight');
    expect(shownTexts()).toEqual(['Tekst 2']);
    expect(onClose).not.toHaveBeenCalled();
  });
});

describe('keys', () => {
  it('takes every plain key before the page sees it, and lets modified keys through', () => {
    open();
    const pageHeard: string[] = [];
    const field = document.createElement('input');
    document.body.append(field);
    field.addEventListener('keydown', (event) => pageHeard.push(event.key));
    field.focus();
    const results = [
      ['q', {}],
      ['ArrowRight', {}],
      ['c', { ctrlKey: true }],
      ['r', { metaKey: true }],
    ].map(([key, init]) => press(key as string, init as KeyboardEventInit).defaultPrevented);
    expect(results).toEqual([true, true, false, false]);
    expect(pageHeard).toEqual(['c', 'r']);
    expect(shownTexts()).toEqual(['Tekst 2']);
    field.remove();
  });

  it.each([
    ['Enter on the last slide stays', 4, ['Enter'], 'Tekst 5'],
    ['Backspace on the first slide stays', 0, ['Backspace'], 'Tekst 1'],
    ['"q" does nothing', 1, ['q'], 'Tekst 2'],
    ['Space, Page Down and Arrow Down move on', 0, [' ', 'PageDown', 'ArrowDown'], 'Tekst 4'],
    ['End, then Arrow Up', 0, ['End', 'ArrowUp'], 'Tekst 4'],
    ['Home', 3, ['Home'], 'Tekst 1'],
  ])('%s', (_name, start, keys, text) => {
    open({ start });
    keys.forEach((key) => press(key));
    expect(shownTexts()).toEqual([text]);
  });

  it('t switches the cue-card view on and off', () => {
    open({ start: 1 });
    press('t');
    expect(within(layer()).getByText('Talekort')).toBeTruthy();
    press('T');
    expect(within(layer()).queryByText('Talekort')).toBeNull();
  });

  it('Escape on slide 5 leaves full screen, then closes with index 4', async () => {
    const order: string[] = [];
    invoke.mockImplementation(async (_cmd: string, body: unknown) => void order.push(`fullscreen ${(body as { value: boolean }).value}`));
    const { onClose } = open();
    onClose.mockImplementation((index: number) => order.push(`close ${index}`));
    await act(async () => await vi.waitFor(() => expect(order).toEqual(['fullscreen true'])));
    ['End', 'ArrowLeft', 'ArrowRight'].forEach((key) => press(key));
    press('Escape');
    await act(async () => await vi.waitFor(() => expect(order).toHaveLength(3)));
    expect(order).toEqual(['fullscreen true', 'fullscreen false', 'close 4']);
    press('Escape');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('stops listening once closed: keys reach the page again', () => {
    const { unmount } = open();
    unmount();
    expect(press('ArrowRight').defaultPrevented).toBe(false);
  });
});

describe('the slide alone', () => {
  it.each([
    [1000, 900, '1000px'],
    [2000, 900, '1600px'],
  ])('a window of %i × %i shows the slide %s wide', (width, height, shown) => {
    setWindow(width, height);
    open();
    expect((layer().querySelector('.slide-view') as HTMLElement).style.width).toBe(shown);
  });

  it('follows the window when it is resized', () => {
    setWindow(1000, 900);
    open();
    setWindow(2000, 900);
    act(() => void window.dispatchEvent(new Event('resize')));
    expect((layer().querySelector('.slide-view') as HTMLElement).style.width).toBe('1600px');
  });

  it('a click on the slide goes to the next one; the bar’s buttons do their own step only', () => {
    const { onClose } = open({ start: 2 });
    fireEvent.click(layer().querySelector('.slide-view')!);
    expect(shownTexts()).toEqual(['Tekst 4']);
    const bar = within(layer());
    fireEvent.click(bar.getByRole('button', { name: 'Forrige (←)' }));
    fireEvent.click(bar.getByRole('button', { name: 'Forrige (←)' }));
    expect(shownTexts()).toEqual(['Tekst 2']);
    fireEvent.click(bar.getByRole('button', { name: 'Næste (→)' }));
    expect(bar.getByText('3 / 5')).toBeTruthy();
    fireEvent.click(bar.getByRole('button', { name: 'Talekort til/fra (T)' }));
    expect(bar.getByText('Talekort')).toBeTruthy();
    fireEvent.click(bar.getByRole('button', { name: 'Afslut (Esc)' }));
    expect(onClose).toHaveBeenCalledWith(2);
  });
});

describe('the cue-card view', () => {
  const cardTexts = () => [...layer().querySelectorAll('.presenter-card')].map((card) => card.textContent);

  it('shows the slide with its caption, its own cards as written, and the next slide', () => {
    setWindow(2000, 900);
    open({ start: 1, withCards: true });
    const view = within(layer());
    expect(view.getByText('Slide 2 af 5 · Klimaet')).toBeTruthy();
    expect(cardTexts()).toEqual(['Start med\nspørgsmålet', '—', '   ']);
    expect(view.getByText('Næste')).toBeTruthy();
    const [current, next] = [...layer().querySelectorAll<HTMLElement>('.slide-view')];
    expect([current.style.width, next.style.width]).toEqual(['1200px', '360px']);
    expect(shownTexts()).toEqual(['Tekst 2', 'Tekst 3']);
  });

  it('says so on a slide without cards, and on the last slide', () => {
    const deck = parseDeck(JSON.stringify({ slides: [{ id: 's2', elements: [] }, { id: 'z', elements: [{ type: 'shape' }] }] }));
    open({ deck, start: 1, withCards: true });
    const view = within(layer());
    expect(view.getByText('Slide 2 af 2')).toBeTruthy();
    expect(view.getByText('Ingen talekort til denne slide.')).toBeTruthy();
    expect(view.getByText('Sidste slide')).toBeTruthy();
    expect(cardTexts()).toEqual([]);
  });

  it('follows the slide shown', () => {
    open({ start: 1, withCards: true });
    press('ArrowRight');
    expect(cardTexts()).toEqual(['Kun på tre']);
  });

  it('shows the time since opening: 1:05 after 65 seconds', () => {
    vi.useFakeTimers();
    open({ withCards: true });
    expect(within(layer()).getByText('0:00')).toBeTruthy();
    act(() => void vi.advanceTimersByTime(65_000));
    expect(within(layer()).getByText('1:05')).toBeTruthy();
  });
});

describe('photos decoded ahead', () => {
  /** Four slides with one photo each, pN of attachment aN. */
  const PHOTOS: Deck = parseDeck(
    JSON.stringify({
      slides: [0, 1, 2, 3].map((n) => ({ id: `s${n}`, elements: [{ id: `p${n}`, type: 'image', attachment: `a${n}`, fit: 'cover' }] })),
    }),
  );
  const IMAGES = { a0: 'blob:0', a1: 'blob:1', a2: 'blob:2', a3: 'blob:3' };
  const pictureOf = (elementId: string) => layer().querySelector<HTMLImageElement>(`[data-element-id="${elementId}"] img`);

  it('shows the next slide’s photo from the element that was decoded for it, and lets go of those left behind', async () => {
    const decoded: HTMLImageElement[] = [];
    HTMLImageElement.prototype.decode = vi.fn(function (this: HTMLImageElement) {
      decoded.push(this);
      return Promise.resolve();
    });
    try {
      open({ deck: PHOTOS, images: IMAGES, start: 0, withCards: true });
      const [current, next] = [...layer().querySelectorAll('.slide-view')];
      const nextPhoto = pictureOf('p1')!;
      expect(next.contains(nextPhoto)).toBe(true);
      expect([nextPhoto.getAttribute('src'), nextPhoto.style.objectFit]).toEqual(['blob:1', 'cover']);
      expect(decoded).toContain(nextPhoto);
      const firstPhoto = pictureOf('p0')!;
      expect(current.contains(firstPhoto)).toBe(true);
      // The slide after the next one is decoded before it is shown, once the first view is painted.
      const laterPhoto = await act(async () =>
        vi.waitFor(() => {
          const found = decoded.find((picture) => picture.getAttribute('src') === 'blob:2');
          expect(found).toBeDefined();
          return found!;
        }),
      );
      expect(laterPhoto.isConnected).toBe(false);

      press('ArrowRight');
      press('ArrowRight');
      const [nowCurrent, nowNext] = [...layer().querySelectorAll('.slide-view')];
      expect(nowCurrent.contains(laterPhoto)).toBe(true);
      expect(nowNext.contains(pictureOf('p3'))).toBe(true);
      await act(async () => await vi.waitFor(() => expect(firstPhoto.hasAttribute('src')).toBe(false)));
      expect(nextPhoto.getAttribute('src')).toBe('blob:1');
    } finally {
      delete (HTMLImageElement.prototype as Partial<HTMLImageElement>).decode;
    }
  });

  it('shows its photos after its effects are taken down and run again, as StrictMode does at the start', () => {
    render(
      <StrictMode>
        <ToastProvider>
          <Presenter deck={PHOTOS} images={IMAGES} cards={[]} start={0} withCards onClose={vi.fn()} />
        </ToastProvider>
      </StrictMode>,
    );
    expect([pictureOf('p0')?.getAttribute('src'), pictureOf('p1')?.getAttribute('src')]).toEqual(['blob:0', 'blob:1']);
  });

  it('lets go of every photo when the presentation ends', () => {
    const { unmount } = open({ deck: PHOTOS, images: IMAGES, start: 1 });
    const shown = pictureOf('p1')!;
    unmount();
    expect(shown.hasAttribute('src')).toBe(false);
  });
});

describe('full screen is left however the presentation ends', () => {
  it('when the page goes away under it', async () => {
    const { unmount, onClose } = open();
    await settle();
    unmount();
    await act(async () => await vi.waitFor(() => expect(fullscreenCalls).toEqual([true, false])));
    expect(onClose).not.toHaveBeenCalled();
  });

  it('once only when closed and then taken away', async () => {
    const { unmount } = open();
    press('Escape');
    unmount();
    await act(async () => await vi.waitFor(() => expect(fullscreenCalls).toEqual([true, false])));
  });

  it('when a slide fails to draw: closed on the slide shown last, with the reason', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    // A slide that never passed parseDeck: its elements cannot be drawn.
    const broken: Deck = { ...DECK, slides: [...DECK.slides.slice(0, 2), { id: 'bad', layout: 'blank', elements: null as never }] };
    const { onClose } = open({ deck: broken, start: 0 });
    press('ArrowRight');
    press('ArrowRight');
    await act(async () => await vi.waitFor(() => expect(fullscreenCalls).toEqual([true, false])));
    expect(onClose).toHaveBeenCalledWith(1);
    expect(screen.getByText(/^Præsentationen blev afbrudt: /)).toBeTruthy();
  });
});
