// The page views: the sheet as A4 pages one under the other, each drawn by
// the caller as a grid of its band, with "Side n af m" at the bottom right.
// Only the pages near the view are drawn, so a big sheet's hundreds of pages
// cost no more than a few.

import { type ReactNode, type RefObject, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { PAGE_MARGIN } from '../../../export/pages';
import type { Cell, Rect } from '../selection';
import { COLUMN_HEADER_HEIGHT } from '../gridGeometry';
import type { PageLayout } from './sheetPages';

const GAP = 24;
const UNMEASURED_HEIGHT = 1600;

interface Props {
  layout: PageLayout;
  zoom: number;
  focus: Cell;
  rowHeight: (row: number) => number;
  scrollRef: RefObject<HTMLDivElement>;
  page: (band: Rect) => ReactNode;
  /** Shown under the pages. */
  children?: ReactNode;
}

const holds = (band: Rect, cell: Cell) => cell.r >= band.top && cell.r <= band.bottom && cell.c >= band.left && cell.c <= band.right;

export function SheetPages({ layout, zoom, focus, rowHeight, scrollRef, page, children }: Props) {
  const scale = zoom / 100;
  const step = (layout.height + GAP) * scale;
  const [view, setView] = useState({ top: 0, height: UNMEASURED_HEIGHT });
  const space = useRef<HTMLDivElement>(null);
  const measure = () => {
    const element = scrollRef.current;
    if (element) setView({ top: element.scrollTop, height: element.clientHeight || UNMEASURED_HEIGHT });
  };
  useLayoutEffect(measure, []);

  // The focus cell's row is scrolled into view, not its whole page: a page is
  // taller than most windows, and showing its end would hide a cell near its top.
  useEffect(() => {
    const element = scrollRef.current;
    const index = layout.pages.findIndex((band) => holds(band, focus));
    if (!element || index < 0 || !element.clientHeight) return;
    let above = PAGE_MARGIN + COLUMN_HEADER_HEIGHT;
    for (let r = layout.pages[index].top; r < focus.r; r++) above += rowHeight(r);
    // The pages start below the space's own margin, which the style sheet sets.
    const start = (space.current?.getBoundingClientRect().top ?? 0) - element.getBoundingClientRect().top + element.scrollTop;
    const top = start + index * step + above * scale;
    const bottom = top + rowHeight(focus.r) * scale;
    if (top < element.scrollTop) element.scrollTop = top;
    else if (bottom > element.scrollTop + element.clientHeight) element.scrollTop = bottom - element.clientHeight;
  }, [focus.r, focus.c]);

  const count = layout.pages.length;
  const first = Math.max(0, Math.floor(view.top / step) - 1);
  const last = Math.min(count - 1, Math.ceil((view.top + view.height) / step));
  const drawn: ReactNode[] = [];
  for (let i = first; i <= last; i++) {
    const band = layout.pages[i];
    drawn.push(
      <div
        key={`${band.top}:${band.left}`}
        className="sheet-page"
        role="group"
        aria-label={`Side ${i + 1}`}
        style={{ top: i * step, width: layout.width * scale, height: layout.height * scale }}
      >
        <div
          className="sheet-page-sheet"
          style={{ width: layout.width, height: layout.height, padding: PAGE_MARGIN, transform: scale === 1 ? undefined : `scale(${scale})` }}
        >
          {page(band)}
          <span className="sheet-page-number">{`Side ${i + 1} af ${count}`}</span>
        </div>
      </div>,
    );
  }

  return (
    <div className="sheet-scroll sheet-pages" ref={scrollRef} onScroll={measure}>
      <div ref={space} className="sheet-pages-space" style={{ width: layout.width * scale, height: count * step - GAP * scale }}>
        {drawn}
      </div>
      {children}
    </div>
  );
}
