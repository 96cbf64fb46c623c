// The drawn grid: only the rows and columns in view (a sheet of thousands of
// rows and hundreds of columns stays a few hundred elements), the headers
// kept at the edges while scrolling, the in-cell editor over its cell. It
// draws and reports presses; what they mean is the editor's. Given a band it
// draws just those rows and columns, unscrolled, as one page of the page view.

import {
  type KeyboardEvent,
  type MouseEvent,
  type ReactNode,
  type RefObject,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
} from 'react';
import { alignFor, type CellFormat, formatValue } from '../cellFormat';
import { type CellValue, isError } from '../cellValue';
import { cellName, columnName, isFormula } from '../cells';
import type { SheetValues } from '../computeSheet';
import {
  COLUMN_HEADER_HEIGHT,
  columnWidth,
  offsets,
  ROW_HEADER_WIDTH,
  type RowHeights,
  visibleSpan,
} from '../gridGeometry';
import type { Cell, GridSize, Rect } from '../selection';
import { cellKey } from '../sheetContent';

/** Rows and columns drawn beyond the edges of the view, so that a small scroll shows no gap. */
const SPARE = 3;
/** The view assumed before it has been measured (and where nothing is laid out, as in tests). */
const UNMEASURED = { width: 1200, height: 800 };

export type HeaderPress = { kind: 'col' | 'row'; index: number } | { kind: 'corner' };

export interface CellEdit {
  r: number;
  c: number;
  draft: string;
}

interface Props {
  rows: readonly string[][];
  values: SheetValues;
  fmt: Record<string, CellFormat>;
  widths: Record<string, number>;
  heights: RowHeights;
  size: GridSize;
  rect: Rect;
  focus: Cell;
  zoom: number;
  edit: CellEdit | null;
  scrollRef: RefObject<HTMLDivElement>;
  /** Only these rows and columns, as a page: no scrolling, no growth. */
  band?: Rect;
  /** Drawn over the cells, in the grid's own (unzoomed) coordinates. */
  overlay?: ReactNode;
  children?: ReactNode;
  onScrolled: (element: HTMLDivElement) => void;
  onCellDown: (cell: Cell, event: MouseEvent) => void;
  onCellOver: (cell: Cell) => void;
  onCellDouble: (cell: Cell) => void;
  onHeaderDown: (press: HeaderPress, event: MouseEvent) => void;
  onWidthDragStart: (col: number, event: MouseEvent) => void;
  /** The right button on a cell or a row header. */
  onContext: (target: Cell | { row: number }, event: MouseEvent) => void;
  onDraft: (draft: string) => void;
  onEditKey: (event: KeyboardEvent<HTMLTextAreaElement>) => void;
  onEditBlur: () => void;
}

function cellAt(target: EventTarget | null): Cell | undefined {
  const element = (target as HTMLElement | null)?.closest?.('[data-r]');
  if (!element) return undefined;
  return { r: Number(element.getAttribute('data-r')), c: Number(element.getAttribute('data-c')) };
}

function cellStyle(value: CellValue, format: CellFormat | undefined) {
  const style: Record<string, string> = { textAlign: format?.align ?? alignFor(value) };
  if (format?.fill) {
    style.background = format.fill;
    style.color = '#242323';
  }
  if (format?.bold) style.fontWeight = '700';
  if (format?.italic) style.fontStyle = 'italic';
  return style;
}

export function SheetGrid(props: Props) {
  const { rows, values, fmt, widths, heights, size, rect, focus, zoom, edit, scrollRef, band } = props;
  const scale = band ? 1 : zoom / 100;
  const [view, setView] = useState({ top: 0, left: 0, ...UNMEASURED });

  const rowStarts = useMemo(() => offsets(size.rows, (r) => heights.of(rows[r], widths)), [rows, widths, size.rows, heights]);
  const colStarts = useMemo(() => offsets(size.cols, (c) => columnWidth(widths, c)), [widths, size.cols]);
  const rowBase = band ? rowStarts[band.top] : 0;
  const colBase = band ? colStarts[band.left] : 0;
  const fullWidth = ROW_HEADER_WIDTH + (band ? colStarts[band.right + 1] : colStarts[size.cols]) - colBase;
  const fullHeight = COLUMN_HEADER_HEIGHT + (band ? rowStarts[band.bottom + 1] : rowStarts[size.rows]) - rowBase;

  const measure = () => {
    const element = scrollRef.current;
    if (!element) return;
    setView({
      top: element.scrollTop,
      left: element.scrollLeft,
      width: element.clientWidth || UNMEASURED.width,
      height: element.clientHeight || UNMEASURED.height,
    });
  };

  useLayoutEffect(() => {
    if (band) return;
    measure();
    const element = scrollRef.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  // The focus cell is scrolled into view at the nearest edge, clear of the headers.
  useEffect(() => {
    const element = scrollRef.current;
    if (!element || band) return;
    const top = (COLUMN_HEADER_HEIGHT + rowStarts[focus.r]) * scale;
    const bottom = (COLUMN_HEADER_HEIGHT + rowStarts[focus.r + 1]) * scale;
    const left = (ROW_HEADER_WIDTH + colStarts[focus.c]) * scale;
    const right = (ROW_HEADER_WIDTH + colStarts[focus.c + 1]) * scale;
    const height = element.clientHeight;
    const width = element.clientWidth;
    if (!height || !width) return;
    if (top - COLUMN_HEADER_HEIGHT * scale < element.scrollTop) element.scrollTop = top - COLUMN_HEADER_HEIGHT * scale;
    else if (bottom > element.scrollTop + height) element.scrollTop = bottom - height;
    if (left - ROW_HEADER_WIDTH * scale < element.scrollLeft) element.scrollLeft = left - ROW_HEADER_WIDTH * scale;
    else if (right > element.scrollLeft + width) element.scrollLeft = right - width;
  }, [focus.r, focus.c]);

  const [firstRow, lastRow] = band
    ? [band.top, band.bottom]
    : visibleSpan(rowStarts, view.top / scale - COLUMN_HEADER_HEIGHT, view.height / scale, SPARE);
  const [firstCol, lastCol] = band
    ? [band.left, band.right]
    : visibleSpan(colStarts, view.left / scale - ROW_HEADER_WIDTH, view.width / scale, SPARE);
  const headerTop = band ? 0 : view.top / scale;
  const headerLeft = band ? 0 : view.left / scale;
  const x = (c: number) => ROW_HEADER_WIDTH + colStarts[c] - colBase;
  const y = (r: number) => COLUMN_HEADER_HEIGHT + rowStarts[r] - rowBase;

  const cells: ReactNode[] = [];
  for (let r = firstRow; r <= lastRow; r++) {
    const row = rows[r];
    for (let c = firstCol; c <= lastCol; c++) {
      const input = row?.[c] ?? '';
      const value = values[r]?.[c] ?? null;
      const format = fmt[cellKey(r, c)];
      const inRect = r >= rect.top && r <= rect.bottom && c >= rect.left && c <= rect.right;
      const isFocus = r === focus.r && c === focus.c;
      const classes = ['sheet-cell'];
      if (inRect) classes.push('is-selected');
      if (isFocus) classes.push('is-focus');
      if (isError(value)) classes.push('is-error');
      cells.push(
        <div
          key={`${r}:${c}`}
          className={classes.join(' ')}
          data-r={r}
          data-c={c}
          data-cell={cellName(r, c)}
          title={isFormula(input) ? input : undefined}
          style={{
            left: x(c),
            top: y(r),
            width: colStarts[c + 1] - colStarts[c],
            height: rowStarts[r + 1] - rowStarts[r],
            ...cellStyle(value, format),
          }}
        >
          {formatValue(value, format)}
        </div>,
      );
    }
  }

  const columnHeaders: ReactNode[] = [];
  for (let c = firstCol; c <= lastCol; c++) {
    const selected = c >= rect.left && c <= rect.right;
    columnHeaders.push(
      <div
        key={c}
        className={`sheet-col-header${selected ? ' is-selected' : ''}`}
        data-col-header={c}
        style={{ left: x(c), top: headerTop, width: colStarts[c + 1] - colStarts[c] }}
        onMouseDown={(event) => props.onHeaderDown({ kind: 'col', index: c }, event)}
      >
        {columnName(c)}
        <span
          className="sheet-col-resize"
          aria-hidden="true"
          onMouseDown={(event) => {
            event.stopPropagation();
            props.onWidthDragStart(c, event);
          }}
        />
      </div>,
    );
  }
  const rowHeaders: ReactNode[] = [];
  for (let r = firstRow; r <= lastRow; r++) {
    const selected = r >= rect.top && r <= rect.bottom;
    rowHeaders.push(
      <div
        key={r}
        className={`sheet-row-header${selected ? ' is-selected' : ''}`}
        data-row-header={r}
        style={{ top: y(r), left: headerLeft, height: rowStarts[r + 1] - rowStarts[r] }}
        onMouseDown={(event) => props.onHeaderDown({ kind: 'row', index: r }, event)}
      >
        {r + 1}
      </div>,
    );
  }

  return (
    <div
      className={band ? 'sheet-page-grid' : 'sheet-scroll'}
      ref={band ? undefined : scrollRef}
      onScroll={(event) => {
        if (band) return;
        measure();
        props.onScrolled(event.currentTarget);
      }}
    >
      <div className="sheet-space" style={{ width: fullWidth * scale, height: fullHeight * scale }}>
        <div
          className="sheet-layer"
          style={{ width: fullWidth, height: fullHeight, transform: scale === 1 ? undefined : `scale(${scale})` }}
          onMouseDown={(event) => {
            const cell = cellAt(event.target);
            if (cell && event.button === 0) props.onCellDown(cell, event);
          }}
          onMouseOver={(event) => {
            const cell = cellAt(event.target);
            if (cell) props.onCellOver(cell);
          }}
          onContextMenu={(event) => {
            const cell = cellAt(event.target);
            const header = (event.target as HTMLElement).closest?.('[data-row-header]');
            if (cell) props.onContext(cell, event);
            else if (header) props.onContext({ row: Number(header.getAttribute('data-row-header')) }, event);
          }}
          onDoubleClick={(event) => {
            const cell = cellAt(event.target);
            if (cell) props.onCellDouble(cell);
          }}
        >
          {cells}
          {columnHeaders}
          {rowHeaders}
          <div
            className="sheet-corner"
            style={{ top: headerTop, left: headerLeft }}
            title="Markér alle viste celler"
            onMouseDown={(event) => props.onHeaderDown({ kind: 'corner' }, event)}
          />
          {props.overlay}
          {edit && (!band || (edit.r >= band.top && edit.r <= band.bottom && edit.c >= band.left && edit.c <= band.right)) && (
            <CellEditor
              edit={edit}
              left={x(edit.c)}
              top={y(edit.r)}
              width={colStarts[edit.c + 1] - colStarts[edit.c]}
              onDraft={props.onDraft}
              onKey={props.onEditKey}
              onBlur={props.onEditBlur}
            />
          )}
        </div>
        {props.children}
      </div>
    </div>
  );
}

function CellEditor({
  edit,
  left,
  top,
  width,
  onDraft,
  onKey,
  onBlur,
}: {
  edit: CellEdit;
  left: number;
  top: number;
  width: number;
  onDraft: (draft: string) => void;
  onKey: (event: KeyboardEvent<HTMLTextAreaElement>) => void;
  onBlur: () => void;
}) {
  const ref = useRef<HTMLTextAreaElement>(null);
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    element.focus();
    element.setSelectionRange(element.value.length, element.value.length);
    // Opened once per cell; the caret then stays where the student puts it.
  }, [edit.r, edit.c]);
  return (
    <textarea
      ref={ref}
      className={`sheet-cell-editor${edit.draft.startsWith('=') ? ' is-formula' : ''}`}
      aria-label={`Rediger ${cellName(edit.r, edit.c)}`}
      rows={edit.draft.split('\n').length}
      value={edit.draft}
      spellCheck={false}
      style={{ left, top, minWidth: width }}
      onChange={(event) => onDraft(event.target.value)}
      onKeyDown={onKey}
      onBlur={onBlur}
      onMouseDown={(event) => event.stopPropagation()}
    />
  );
}
