// The ordered list of slides beside the canvas: a thumbnail per slide with its
// cue-card count and menu, dragged to reorder. Each entry is memoised on its
// own slide, so a drag on the canvas redraws only the current thumbnail.

import { MoreHorizontal } from 'lucide-react';
import { type DragEvent, memo, useState } from 'react';
import { Menu } from '../../../shell/Menu';
import { slideTitle } from '../model/deckContent';
import type { Slide, ThemeId } from '../model/deckFormat';
import { SlideView } from '../SlideView';

export const SLIDE_DRAG_TYPE = 'tavrun/slide';
const THUMB_WIDTH = 140;

export type SlideAction = 'duplicate' | 'up' | 'down' | 'delete';

export interface SlideListActions {
  pick: (index: number) => void;
  act: (index: number, action: SlideAction) => void;
  move: (from: number, to: number) => void;
}

interface EntryProps {
  slide: Slide;
  index: number;
  count: number;
  theme: ThemeId;
  images: Readonly<Record<string, string>>;
  current: boolean;
  cards: number;
  dropAbove: boolean;
  on: SlideListActions;
  onDragOverIndex: (index: number | null) => void;
}

const SlideEntry = memo(function SlideEntry({ slide, index, count, theme, images, current, cards, dropAbove, on, onDragOverIndex }: EntryProps) {
  const title = slideTitle(slide);
  const name = `Slide ${index + 1}${title ? `: ${title}` : ''}`;
  const drop = (event: DragEvent) => {
    onDragOverIndex(null);
    const carried = event.dataTransfer.getData(SLIDE_DRAG_TYPE);
    if (carried === '') return;
    event.preventDefault();
    event.stopPropagation();
    const from = Number(carried);
    if (Number.isInteger(from)) on.move(from, index);
  };
  return (
    <li
      className={`deck-slide-entry${current ? ' deck-slide-current' : ''}${dropAbove ? ' deck-slide-drop' : ''}`}
      draggable
      onDragStart={(event) => {
        event.dataTransfer.setData(SLIDE_DRAG_TYPE, String(index));
        event.dataTransfer.setData('text/plain', String(index));
        event.dataTransfer.effectAllowed = 'move';
      }}
      onDragOver={(event) => {
        if (!Array.from(event.dataTransfer.types).includes(SLIDE_DRAG_TYPE)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = 'move';
        onDragOverIndex(index);
      }}
      onDragLeave={() => onDragOverIndex(null)}
      onDrop={drop}
      onDragEnd={() => onDragOverIndex(null)}
    >
      <span className="deck-slide-number">{index + 1}</span>
      <button type="button" className="deck-slide-thumb" aria-label={name} aria-current={current ? 'true' : undefined} onClick={() => on.pick(index)}>
        <SlideView slide={slide} theme={theme} width={THUMB_WIDTH} images={images} />
        {cards > 0 && (
          <span className="deck-card-badge" title={`${cards} talekort`}>
            {cards}
          </span>
        )}
      </button>
      <Menu
        trigger={(props) => (
          <button type="button" className="deck-slide-menu" aria-label="Handlinger for slide" {...props}>
            <MoreHorizontal size={14} aria-hidden />
          </button>
        )}
        items={[
          { label: 'Dublér', onSelect: () => on.act(index, 'duplicate') },
          { label: 'Flyt op', disabled: index === 0, onSelect: () => on.act(index, 'up') },
          { label: 'Flyt ned', disabled: index === count - 1, onSelect: () => on.act(index, 'down') },
          'divider',
          { label: 'Slet slide', danger: true, onSelect: () => on.act(index, 'delete') },
        ]}
      />
    </li>
  );
});

export function SlideList({ slides, theme, images, current, cardCounts, on, horizontal }: {
  slides: readonly Slide[];
  theme: ThemeId;
  images: Readonly<Record<string, string>>;
  current: number;
  cardCounts: Readonly<Record<string, number>>;
  on: SlideListActions;
  horizontal: boolean;
}) {
  const [dropAt, setDropAt] = useState<number | null>(null);
  return (
    <ol className={`deck-slide-list${horizontal ? ' deck-slide-list-row' : ''}`} aria-label="Slides">
      {slides.map((slide, index) => (
        <SlideEntry
          key={slide.id}
          slide={slide}
          index={index}
          count={slides.length}
          theme={theme}
          images={images}
          current={index === current}
          cards={cardCounts[slide.id] ?? 0}
          dropAbove={dropAt === index}
          on={on}
          onDragOverIndex={setDropAt}
        />
      ))}
    </ol>
  );
}
