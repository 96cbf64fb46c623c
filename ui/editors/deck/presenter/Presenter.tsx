// Presenting a deck: a layer over everything (menus and toasts included) with
// the window in full screen, showing the slide alone on black or, with the cue
// cards, the current slide, the time, the slide's cards and the next slide.
//
// The outer part owns the full screen and the closing, so that however the
// presentation ends (Escape, the end button, the page going away, a failure
// while drawing) the window leaves full screen; a failure ends the
// presentation with its reason rather than leaving a black window.

import { Component, useCallback, useEffect, useRef, useState, type ErrorInfo, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { Timer } from 'lucide-react';
import type { CueCardRow } from '../../../data/cueCards';
import { setFullscreen } from '../../../shell/fullscreen';
import { afterNextPaint } from '../../../shell/paintMark';
import { useToast } from '../../../shell/kit/toast';
import { slideTitle } from '../model/deckContent';
import type { Deck, Slide } from '../model/deckFormat';
import { type PictureSource, SlideView } from '../SlideView';
import { presenterStep } from './presenterKeys';
import { picturesNear, ReadyPictures } from './readyPictures';
import { cardsViewColumns, CARDS_VIEW_SPACE, currentSlideWidth, elapsedText, fitSlideWidth, nextSlideWidth } from './presenterLayout';
import './presenter.css';

export type PresenterCard = Pick<CueCardRow, 'id' | 'slide_id' | 'content'>;

export interface PresenterProps {
  deck: Deck;
  /** Attachment id to picture address. */
  images: Readonly<Record<string, string>>;
  /** The deck's cue cards in list order. */
  cards: readonly PresenterCard[];
  /** The index of the slide shown first. */
  start: number;
  /** Whether the cue-card view is shown first. */
  withCards: boolean;
  /** Called once, with the index of the slide shown last. */
  onClose: (index: number) => void;
}

const within = (index: number, count: number) => Math.min(Math.max(0, count - 1), Math.max(0, Math.trunc(index) || 0));

export function Presenter(props: PresenterProps) {
  const showToast = useToast();
  const shown = useRef(within(props.start, props.deck.slides.length));
  const closed = useRef(false);
  const onClose = useRef(props.onClose);
  onClose.current = props.onClose;
  const layer = useRef<HTMLDivElement>(null);

  const close = useCallback(() => {
    if (closed.current) return;
    closed.current = true;
    void setFullscreen(false);
    onClose.current(shown.current);
  }, []);

  useEffect(() => {
    closed.current = false;
    void setFullscreen(true);
    layer.current?.focus();
    return () => {
      if (closed.current) return;
      closed.current = true;
      void setFullscreen(false);
    };
  }, []);

  const remember = useCallback((index: number) => void (shown.current = index), []);

  const failed = useCallback(
    (error: Error) => {
      showToast(`Præsentationen blev afbrudt: ${error.message}`, 'error');
      close();
    },
    [close, showToast],
  );

  return createPortal(
    <div ref={layer} className="presenter" role="dialog" aria-modal="true" aria-label="Præsentation" tabIndex={-1}>
      <ViewBoundary onError={failed}>
        <PresenterView {...props} onShown={remember} onEnd={close} />
      </ViewBoundary>
    </div>,
    document.body,
  );
}

class ViewBoundary extends Component<{ onError: (error: Error) => void; children: ReactNode }, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error('Presenter crashed', error, info.componentStack);
    this.props.onError(error instanceof Error ? error : new Error(String(error)));
  }

  render() {
    return this.state.failed ? null : this.props.children;
  }
}

/** The window's inner size, followed on resize (going full screen is one). */
function useWindowSize() {
  const read = () => ({ width: window.innerWidth, height: window.innerHeight });
  const [size, setSize] = useState(read);
  useEffect(() => {
    const follow = () => setSize(read());
    window.addEventListener('resize', follow);
    return () => window.removeEventListener('resize', follow);
  }, []);
  return size;
}

/** The time since the view opened, as "m:ss", ticking every second. */
function useElapsed() {
  const [startedAt] = useState(() => Date.now());
  const [now, setNow] = useState(startedAt);
  useEffect(() => {
    const tick = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(tick);
  }, []);
  return elapsedText(startedAt, now);
}

/** Pictures of the slides around `index` decoded ahead, let go as the index moves on and when the view goes. */
function useReadyPictures(deck: Deck, images: Readonly<Record<string, string>>, index: number): PictureSource {
  const [ready] = useState(() => new ReadyPictures());
  useEffect(
    // After the frame that shows the change: reading and decoding the neighbours' files would hold it up.
    () =>
      afterNextPaint(() => {
        // Only a head start: a neighbour that cannot be drawn ends the presentation when it is shown, with its reason.
        try {
          ready.keepOnly(picturesNear(deck, images, index));
        } catch (error) {
          console.error('Pictures of the neighbouring slides not prepared', error);
        }
      }),
    [ready, deck, images, index],
  );
  useEffect(() => () => ready.releaseAll(), [ready]);
  return ready.picture;
}

interface ViewProps extends PresenterProps {
  onShown: (index: number) => void;
  onEnd: () => void;
}

function PresenterView({ deck, images, cards, start, withCards, onShown, onEnd }: ViewProps) {
  const count = deck.slides.length;
  const [wanted, setWanted] = useState(() => within(start, count));
  const [cardsShown, setCardsShown] = useState(withCards);
  const { width, height } = useWindowSize();
  const elapsed = useElapsed();
  const index = within(wanted, count);
  const pictures = useReadyPictures(deck, images, index);
  // After the commit: a slide that failed to draw was never shown.
  useEffect(() => onShown(index), [index, onShown]);

  const position = useRef({ index, count });
  position.current = { index, count };
  const end = useRef(onEnd);
  end.current = onEnd;

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const step = presenterStep(event, position.current.index, position.current.count);
      if (!step) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      if (step.kind === 'go') setWanted(step.index);
      else if (step.kind === 'toggleCards') setCardsShown((on) => !on);
      else if (step.kind === 'close') end.current();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  const go = (to: number) => setWanted(within(to, count));
  const slide = deck.slides[index];
  return (
    <>
      {cardsShown ? (
        <CardsView
          deck={deck}
          images={images}
          cards={cards}
          index={index}
          width={width}
          height={height}
          elapsed={elapsed}
          pictures={pictures}
        />
      ) : (
        <div className="presenter-stage" onClick={() => go(index + 1)}>
          <SlideView slide={slide} theme={deck.theme} width={fitSlideWidth(width, height)} images={images} pictures={pictures} />
        </div>
      )}
      <div className="presenter-bar" onClick={(event) => event.stopPropagation()}>
        <button type="button" onClick={() => go(index - 1)}>
          Forrige (←)
        </button>
        <span className="presenter-bar-position">
          {index + 1} / {count}
        </span>
        <button type="button" onClick={() => go(index + 1)}>
          Næste (→)
        </button>
        <button type="button" onClick={() => setCardsShown((on) => !on)}>
          Talekort til/fra (T)
        </button>
        <button type="button" onClick={onEnd}>
          Afslut (Esc)
        </button>
      </div>
    </>
  );
}

function caption(slide: Slide, index: number, count: number): string {
  const title = slideTitle(slide);
  return `Slide ${index + 1} af ${count}${title ? ` · ${title}` : ''}`;
}

interface CardsViewProps {
  deck: Deck;
  images: Readonly<Record<string, string>>;
  cards: readonly PresenterCard[];
  index: number;
  width: number;
  height: number;
  elapsed: string;
  pictures: PictureSource;
}

function CardsView({ deck, images, cards, index, width, height, elapsed, pictures }: CardsViewProps) {
  const slide = deck.slides[index];
  const next = deck.slides[index + 1];
  const own = cards.filter((card) => card.slide_id === slide.id);
  const { left, right } = cardsViewColumns(width);
  return (
    <div
      className="presenter-cards-view"
      style={{ padding: CARDS_VIEW_SPACE, gap: CARDS_VIEW_SPACE, gridTemplateColumns: `${left}px ${right}px` }}
    >
      <div className="presenter-current">
        <SlideView slide={slide} theme={deck.theme} width={currentSlideWidth(width, height)} images={images} pictures={pictures} />
        <p className="presenter-caption">{caption(slide, index, deck.slides.length)}</p>
      </div>
      <div className="presenter-side">
        <div className="presenter-time" aria-label="Tid">
          <Timer size={34} aria-hidden />
          <span>{elapsed}</span>
        </div>
        <section className="presenter-notes">
          <h2>Talekort</h2>
          {own.length === 0 ? (
            <p className="presenter-none">Ingen talekort til denne slide.</p>
          ) : (
            own.map((card) => (
              <div key={card.id} className="presenter-card">
                {card.content === '' ? '—' : card.content}
              </div>
            ))
          )}
        </section>
        <section className="presenter-next">
          <h2>Næste</h2>
          {next ? (
            <SlideView
              slide={next}
              theme={deck.theme}
              width={nextSlideWidth(width)}
              images={images}
              pictures={pictures}
              className="presenter-next-slide"
            />
          ) : (
            <p className="presenter-none">Sidste slide</p>
          )}
        </section>
      </div>
    </div>
  );
}
