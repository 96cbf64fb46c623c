// The editable cue cards of one place (a slide, or a heading of an
// assignment): each card keeps its own copy of its text and saves it after a
// pause in typing and on leaving the field. Those saves publish only the card
// text, so the lists around do not reload while the student types.

import { useEffect, useLayoutEffect, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { ArrowDown, ArrowUp, Plus, Trash2 } from 'lucide-react';
import {
  createCueCard, deleteCueCard, reorderCueCards, saveCueCardContent, type CueCardPlace, type CueCardRow,
} from '../../../data/cueCards';
import { useAutosave } from '../../../shell/autosave';
import { classNames } from '../../../shell/kit/format';
import { errorText } from '../../../shell/kit/errorText';
import { useToast } from '../../../shell/kit/toast';
import { useAction } from '../../../shell/kit/useAction';
import { takeFocus, wantFocus } from './newCardFocus';
import './cards.css';

export const CARD_SAVE_DELAY_MS = 500;
export const DEFAULT_EMPTY_TEXT = 'Ingen talekort endnu.';

export interface CueCardListProps {
  /** The place's cards in speaking order. */
  cards: readonly CueCardRow[];
  /** Where "Tilføj talekort" puts a new card. */
  target: CueCardPlace;
  numberFrom?: number;
  compact?: boolean;
  /** Shown without cards; "" shows nothing. */
  emptyText?: string;
  /** More small buttons for a card, beside its moves. */
  extraActions?: (card: CueCardRow) => ReactNode;
  /** Runs before a card is created, in the same action (a new presentation's slides are stored first, so the card keeps its slide). */
  beforeAdd?: () => Promise<void>;
}

/** A slide's cards: <CueCardList cards={cardsOfSlide} target={{ deckId: noteId, slideId }} numberFrom={n} compact emptyText="…" />. */
export function CueCardList({
  cards, target, numberFrom = 1, compact = false, emptyText = DEFAULT_EMPTY_TEXT, extraActions, beforeAdd,
}: CueCardListProps) {
  const action = useAction();
  const adding = useRef(false);

  const move = (index: number, by: -1 | 1) => {
    const ids = cards.map((card) => card.id);
    const other = index + by;
    if (other < 0 || other >= ids.length) return;
    [ids[index], ids[other]] = [ids[other], ids[index]];
    void action(reorderCueCards)(ids);
  };

  const add = async (event: MouseEvent) => {
    // The second click of a double click is not a second press; neither is a
    // press while the first one is still being written.
    if (event.detail > 1 || adding.current) return;
    adding.current = true;
    try {
      const id = await action(async () => {
        await beforeAdd?.();
        return createCueCard(target);
      })();
      if (id) wantFocus(id);
    } finally {
      adding.current = false;
    }
  };

  return (
    <div className={classNames('cue-cards', compact && 'is-compact')}>
      {cards.length === 0 && emptyText !== '' && <p className="cue-cards-empty">{emptyText}</p>}
      {cards.map((card, index) => (
        <CueCardItem
          key={card.id}
          id={card.id}
          initialContent={card.content}
          number={numberFrom + index}
          first={index === 0}
          last={index === cards.length - 1}
          onMove={(by) => move(index, by)}
          onDelete={() => void action(deleteCueCard)(card.id)}
          extra={extraActions?.(card)}
        />
      ))}
      <button type="button" className="cue-cards-add" onClick={(event) => void add(event)}>
        <Plus size={15} aria-hidden />
        Tilføj talekort
      </button>
    </div>
  );
}

interface CueCardItemProps {
  id: string;
  initialContent: string;
  number: number;
  first: boolean;
  last: boolean;
  onMove: (by: -1 | 1) => void;
  onDelete: () => void;
  extra: ReactNode;
}

function CueCardItem({ id, initialContent, number, first, last, onMove, onDelete, extra }: CueCardItemProps) {
  const toast = useToast();
  // The card's own copy: a list reloaded after a save never puts back an older text.
  const [text, setText] = useState(initialContent);
  const failing = useRef(false);
  const autosave = useAutosave(async (value: string) => {
    try {
      await saveCueCardContent(id, value);
      failing.current = false;
    } catch (error) {
      // Said once; the autosave keeps trying with the newest text.
      if (!failing.current) toast(errorText(error), 'error');
      failing.current = true;
      throw error;
    }
  }, CARD_SAVE_DELAY_MS);
  const field = useRef<HTMLTextAreaElement>(null);

  useEffect(() => {
    if (takeFocus(id)) field.current?.focus();
  }, [id]);

  // The field grows with its text, wrapped lines too; two lines at least (its rows).
  useLayoutEffect(() => {
    const element = field.current;
    if (!element) return;
    element.style.height = 'auto';
    if (element.scrollHeight > 0) element.style.height = `${element.scrollHeight}px`;
  }, [text]);

  return (
    <div className="cue-card" data-testid="cue-card">
      <span className="cue-card-number" title="Kortnummer">
        {number}
      </span>
      <textarea
        ref={field}
        className="cue-card-text"
        aria-label="Talekort"
        placeholder="Stikord og korte sætninger…"
        rows={2}
        value={text}
        onChange={(event) => {
          setText(event.target.value);
          autosave.schedule(event.target.value);
        }}
        onBlur={() => void autosave.flush()}
      />
      <div className="cue-card-actions">
        <button type="button" className="cue-card-action" aria-label="Flyt op" title="Flyt op" disabled={first} onClick={() => onMove(-1)}>
          <ArrowUp size={14} aria-hidden />
        </button>
        <button type="button" className="cue-card-action" aria-label="Flyt ned" title="Flyt ned" disabled={last} onClick={() => onMove(1)}>
          <ArrowDown size={14} aria-hidden />
        </button>
        {extra}
        <button type="button" className="cue-card-action is-danger" aria-label="Slet talekort" title="Slet talekort" onClick={onDelete}>
          <Trash2 size={14} aria-hidden />
        </button>
      </div>
    </div>
  );
}
