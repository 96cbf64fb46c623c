// The sheet editor: the grid with its selection, typing and in-cell editing,
// the formula bar with click-to-reference, the clipboard in three formats,
// undo, formats and zoom. Every change of the sheet goes through `commit`,
// which keeps the history and reports the new content; values are computed
// once per change and shared by everything that shows them.
// The file is long because keys, mouse and clipboard all act on the same
// editor state; the pieces that need no state live in the engine beside it,
// the panels around the grid (charts, pictures, Abc+, the check, the pages)
// in their own files here.

import { type ClipboardEvent, type KeyboardEvent, type MouseEvent, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { DropPoint, ImageDropTarget } from '../../../attachments/imageDropTargets';
import { useImageDropTarget } from '../../../attachments/useImageDropTarget';
import { usePictureChooser } from '../../../attachments/usePictureChooser';
import { savedAs } from '../../../export/choices';
import { savedWhere } from '../../../export/saveBytes';
import { ownErrorText } from '../../../shell/kit/errorText';
import { useToast } from '../../../shell/kit/toast';
import { Menu, type MenuItem } from '../../../shell/Menu';
import { modifierPrefix } from '../../../shell/shortcuts';
import { useCheckOn } from '../../check/useCheckOn';
import type { EditorProps } from '../../editorProps';
import { type CellFormat, formatGeneral, formatValue } from '../cellFormat';
import { cellName } from '../cells';
import { rowsToHtml, rowsToTsv } from '../clipboard';
import { commitInput } from '../commitInput';
import { computeSheet, type SheetValues } from '../computeSheet';
import { fewerDecimals, moreDecimals } from '../formatChanges';
import { columnWidth, RowHeights } from '../gridGeometry';
import { afterCommit, EMPTY_HISTORY, type History, stepped as historyStep, withWidths } from '../history';
import { CELLS_TYPE, cellsPayload, filledBlock, pastedBlock } from '../paste';
import { clearRect, formatRect, trimKeeping, writeBlock } from '../rowsEdit';
import {
  type Arrow,
  arrowTarget,
  type Cell,
  gridSize,
  type Rect,
  rectOf,
  type Selection,
  selectionName,
  single,
  START,
  stepped,
  storedPart,
} from '../selection';
import { cellKey, type ImagePosition, parseSheet, resizeSheet, type Sheet, type SheetChart } from '../sheetContent';
import { SheetSerializer } from '../sheetSerializer';
import { AbcRow } from './AbcRow';
import { exportSheet } from './exportSheet';
import { SAVE_FAILED, SheetChartPanel } from './SheetChartPanel';
import { SheetCheckPanel } from './SheetCheckPanel';
import { type CellEdit, type HeaderPress, SheetGrid } from './SheetGrid';
import { FloatingImages, ImageList } from './SheetImages';
import { SheetPages } from './SheetPages';
import { type SheetCommand, type SheetDownload, SheetToolbar } from './SheetToolbar';
import { defaultImagePosition, placedImages, withImage, withoutImage } from './sheetImages';
import { sheetPages } from './sheetPages';
import { cleanZoom, MAX_ZOOM, MIN_ZOOM, readView, readZoom, type SheetView, storeView, storeZoom } from './sheetSettings';
import './sheet.css';

const MIN_WIDTH = 60;
const MAX_WIDTH = 640;
const GROW_ROWS_LIMIT = 2000;
const GROW_COLS_LIMIT = 200;
/** A draft ending so (spaces aside) takes a pressed cell's name as the next operand. */
const OPERAND_WANTED = /[=(+\-*/^;,&<>:×÷·]$/;

interface Doc {
  sheet: Sheet;
  history: History;
  /** The sheet's values, computed once per change of its rows. */
  values: SheetValues;
}

/** The bar's own draft: the cell it belongs to and its text. */
interface BarDraft {
  key: string;
  text: string;
}

/** The reference last inserted by a press: the draft before it, the cell pressed first and its text. */
interface Pick {
  base: string;
  from: Cell;
  ref: string;
}

/** State that event handlers read as it is now, not as it was when they were made. */
function useLatest<T>(initial: T | (() => T)): [T, { current: T }, (next: T) => void] {
  const [value, setValue] = useState(initial);
  const ref = useRef(value);
  const set = useCallback((next: T) => {
    ref.current = next;
    setValue(next);
  }, []);
  return [value, ref, set];
}

/** The shown values of the stored part of `rect`, row by row. */
function shownBlock(rect: Rect, rows: readonly string[][], values: SheetValues, fmt: Record<string, CellFormat>): string[][] {
  const part = storedPart(rect, rows);
  if (!part) return [];
  const out: string[][] = [];
  for (let r = part.top; r <= part.bottom; r++) {
    const line: string[] = [];
    for (let c = part.left; c <= part.right; c++) line.push(formatValue(values[r]?.[c] ?? null, fmt[cellKey(r, c)]));
    out.push(line);
  }
  return out;
}

/** The raw inputs of the stored part of `rect`, each row as wide as the part. */
function inputBlock(rect: Rect, rows: readonly string[][]): string[][] {
  const part = storedPart(rect, rows);
  if (!part) return [['']];
  const out: string[][] = [];
  for (let r = part.top; r <= part.bottom; r++) {
    const line: string[] = [];
    for (let c = part.left; c <= part.right; c++) line.push(rows[r]?.[c] ?? '');
    out.push(line);
  }
  return out;
}

function sameSheet(a: Sheet, b: Sheet): boolean {
  return (
    a.fmt === b.fmt &&
    a.widths === b.widths &&
    a.charts === b.charts &&
    a.images === b.images &&
    a.imagePos === b.imagePos &&
    a.rows.length === b.rows.length &&
    a.rows.every((row, r) => row === b.rows[r])
  );
}

/** 8 random base-36 characters. */
const chartId = () => Array.from({ length: 8 }, () => Math.floor(Math.random() * 36).toString(36)).join('');

/** The frame after the current one, so a just-committed edit is drawn and reported before an export reads the sheet. */
const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));

/** "Antal 3 · Sum 6 · Middel 2" over the numbers of a selection of more than one cell; '' without numbers. */
export function selectionStatistics(rect: Rect, rows: readonly string[][], values: SheetValues): string {
  if (rect.top === rect.bottom && rect.left === rect.right) return '';
  const part = storedPart(rect, rows);
  if (!part) return '';
  let count = 0;
  let sum = 0;
  for (let r = part.top; r <= part.bottom; r++) {
    for (let c = part.left; c <= part.right; c++) {
      const value = values[r]?.[c];
      if (typeof value === 'number') {
        count += 1;
        sum += value;
      }
    }
  }
  if (count === 0) return '';
  return `Antal ${count} · Sum ${formatGeneral(sum)} · Middel ${formatGeneral(Number((sum / count).toPrecision(10)))}`;
}

export default function SheetEditor({ initialJson, onChange, title, onUploadImage }: EditorProps) {
  const [doc, docRef, setDoc] = useLatest<Doc>(() => {
    const sheet = parseSheet(initialJson);
    return { sheet, history: EMPTY_HISTORY, values: computeSheet(sheet.rows) };
  });
  // Writes only the rows a change made new, so a commit in a big sheet does not write it all again.
  const serializer = useMemo(() => new SheetSerializer(), []);
  // A big sheet's rows are written ahead in short slices, so its first commit does not write them all at once.
  useEffect(() => {
    const { sheet: opened, values: openedValues } = docRef.current;
    let timer: ReturnType<typeof setTimeout>;
    const slice = () => {
      if (!serializer.warm(opened, openedValues, performance.now() + 8)) timer = setTimeout(slice, 0);
    };
    timer = setTimeout(slice, 0);
    return () => clearTimeout(timer);
  }, []);
  const [selection, selectionRef, setSelection] = useLatest<Selection>(START);
  const [edit, editRef, setEdit] = useLatest<CellEdit | null>(null);
  const [bar, barRef, setBar] = useLatest<BarDraft | null>(null);
  const [, pickRef, setPick] = useLatest<Pick | null>(null);
  const [extra, setExtra] = useState({ rows: 0, cols: 0 });
  const [zoom, setZoomState] = useState(readZoom);
  const [dragWidths, setDragWidths] = useState<Record<string, number> | null>(null);
  const [view, setViewState] = useState<SheetView>(readView);
  const [abcOpen, setAbcOpen] = useState(false);
  const [checkOn, setCheckOn] = useCheckOn();
  const toast = useToast();
  const titleRef = useRef(title);
  titleRef.current = title;
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;
  const areaRef = useRef<HTMLTextAreaElement>(null);
  const barInputRef = useRef<HTMLInputElement>(null);
  const scrollRef = useRef<HTMLDivElement>(null);
  const heights = useMemo(() => new RowHeights(), []);
  const gesture = useRef<'select' | 'pick' | null>(null);

  const { sheet, values } = doc;
  const focus = selection.focus;
  const widths = dragWidths ?? sheet.widths;
  const fullSize = gridSize(sheet.rows, view === 'full' ? extra.rows : 0, view === 'full' ? extra.cols : 0);
  // The page views show the stored block or up to the focus, whichever is further, cut into pages.
  const layout = useMemo(
    () =>
      view === 'full'
        ? null
        : sheetPages(
            Math.max(sheet.rows.length, focus.r + 1),
            Math.max(fullSize.storedCols, focus.c + 1),
            (r) => heights.of(sheet.rows[r], widths),
            (c) => columnWidth(widths, c),
            view,
          ),
    [view, sheet.rows, widths, focus.r, focus.c, fullSize.storedCols, heights],
  );
  const size = useMemo(() => {
    if (!layout) return fullSize;
    const last = layout.pages[layout.pages.length - 1];
    const bottom = Math.max(...layout.pages.map((page) => page.bottom));
    return { ...fullSize, rows: Math.max(fullSize.rows, bottom + 1), cols: Math.max(fullSize.cols, last.right + 1) };
  }, [layout, fullSize.rows, fullSize.cols, fullSize.storedRows, fullSize.storedCols]);
  const sizeRef = useRef(size);
  sizeRef.current = size;
  const rect = rectOf(selection);
  const focusKey = cellKey(focus.r, focus.c);

  const focusGrid = () => areaRef.current?.focus();

  // One commit per change: the history, trimmed rows, and the new content reported.
  const commit = (change: (sheet: Sheet) => Sheet) => {
    const current = docRef.current.sheet;
    const changed = change(current);
    const next = { ...changed, rows: trimKeeping(changed.rows) };
    if (sameSheet(next, current)) return;
    const nextValues = next.rows === current.rows ? docRef.current.values : computeSheet(next.rows);
    setDoc({ sheet: next, history: afterCommit(docRef.current.history, current), values: nextValues });
    onChangeRef.current(serializer.serialize(next, nextValues));
  };

  const step = (direction: 'undo' | 'redo') => {
    const result = historyStep(docRef.current.history, docRef.current.sheet, direction);
    if (!result) return;
    const stepValues = computeSheet(result.sheet.rows);
    setDoc({ ...result, values: stepValues });
    onChangeRef.current(serializer.serialize(result.sheet, stepValues));
  };

  const storeInput = (r: number, c: number, draft: string) => {
    const input = commitInput(draft);
    if (input === (docRef.current.sheet.rows[r]?.[c] ?? '')) return;
    commit((current) => ({ ...current, rows: writeBlock(current.rows, r, c, [[input]]) }));
  };

  const select = (next: Selection) => setSelection(next);
  const selectCell = (cell: Cell) => select(single(cell));

  const startEdit = (cell: Cell, draft: string) => {
    setBar(null);
    setEdit({ r: cell.r, c: cell.c, draft });
  };

  /** Closes the in-cell edit, storing its draft, then moves by `move` and gives the grid the keys; in place on blur. */
  const commitEdit = (move: [number, number] | 'stay-unfocused') => {
    const open = editRef.current;
    if (!open) return;
    setEdit(null);
    setPick(null);
    storeInput(open.r, open.c, open.draft);
    if (move === 'stay-unfocused') return;
    selectCell(stepped({ r: open.r, c: open.c }, move[0], move[1], sizeRef.current));
    focusGrid();
  };

  const cancelEdit = () => {
    setEdit(null);
    setPick(null);
    focusGrid();
  };

  const commitBar = () => {
    const draft = barRef.current;
    if (!draft) return;
    setBar(null);
    setPick(null);
    const [r, c] = draft.key.split(':').map(Number);
    storeInput(r, c, draft.text);
  };

  /** Whatever edit is open is stored in place (a press elsewhere, a menu). */
  const commitOpen = () => {
    commitEdit('stay-unfocused');
    commitBar();
  };

  // The draft that a cell press may add a reference to: the in-cell one, else the bar's.
  const openDraft = (): { text: string; set: (text: string) => void; cell: Cell } | undefined => {
    const open = editRef.current;
    if (open) return { text: open.draft, set: (text) => setEdit({ ...open, draft: text }), cell: { r: open.r, c: open.c } };
    const draft = barRef.current;
    if (!draft) return undefined;
    const [r, c] = draft.key.split(':').map(Number);
    return { text: draft.text, set: (text) => setBar({ ...draft, text }), cell: { r, c } };
  };

  const tryPick = (cell: Cell): boolean => {
    const draft = openDraft();
    if (!draft || !draft.text.startsWith('=') || (draft.cell.r === cell.r && draft.cell.c === cell.c)) return false;
    const name = cellName(cell.r, cell.c);
    const last = pickRef.current;
    if (last && draft.text === last.base + last.ref) {
      draft.set(last.base + name);
      setPick({ base: last.base, from: cell, ref: name });
      return true;
    }
    if (OPERAND_WANTED.test(draft.text.trimEnd())) {
      draft.set(draft.text + name);
      setPick({ base: draft.text, from: cell, ref: name });
      return true;
    }
    return false;
  };

  const extendPick = (cell: Cell) => {
    const draft = openDraft();
    const last = pickRef.current;
    if (!draft || !last) return;
    const from = cellName(last.from.r, last.from.c);
    const ref = last.from.r === cell.r && last.from.c === cell.c ? from : `${from}:${cellName(cell.r, cell.c)}`;
    draft.set(last.base + ref);
    setPick({ ...last, ref });
  };

  useEffect(() => {
    const end = () => {
      gesture.current = null;
    };
    window.addEventListener('mouseup', end);
    return () => window.removeEventListener('mouseup', end);
  }, []);

  const onCellDown = (cell: Cell, event: MouseEvent) => {
    event.preventDefault(); // keeps the focus where it is: the open draft, or the grid below
    if (tryPick(cell)) {
      gesture.current = 'pick';
      return;
    }
    commitOpen();
    const current = selectionRef.current;
    select(event.shiftKey ? { anchor: current.anchor, focus: cell } : single(cell));
    gesture.current = 'select';
    focusGrid();
  };

  const onCellOver = (cell: Cell) => {
    if (gesture.current === 'pick') extendPick(cell);
    else if (gesture.current === 'select') select({ anchor: selectionRef.current.anchor, focus: cell });
  };

  const onHeaderDown = (press: HeaderPress, event: MouseEvent) => {
    if (event.button !== 0) return;
    event.preventDefault();
    commitOpen();
    const { rows } = docRef.current.sheet;
    const lastRow = Math.max(0, rows.length - 1);
    const lastCol = Math.max(0, size.storedCols - 1);
    const anchor = selectionRef.current.anchor;
    if (press.kind === 'corner') select({ anchor: { r: 0, c: 0 }, focus: { r: size.rows - 1, c: size.cols - 1 } });
    else if (press.kind === 'col') {
      select({ anchor: { r: 0, c: event.shiftKey ? anchor.c : press.index }, focus: { r: lastRow, c: press.index } });
    } else select({ anchor: { r: event.shiftKey ? anchor.r : press.index, c: 0 }, focus: { r: press.index, c: lastCol } });
    focusGrid();
  };

  const onWidthDragStart = (col: number, event: MouseEvent) => {
    event.preventDefault();
    commitOpen();
    const startX = event.clientX;
    const startWidth = docRef.current.sheet.widths[col] ?? 150;
    let latest = docRef.current.sheet.widths;
    const move = (e: globalThis.MouseEvent) => {
      const width = Math.round(Math.min(MAX_WIDTH, Math.max(MIN_WIDTH, startWidth + (e.clientX - startX) / (zoom / 100))));
      latest = { ...docRef.current.sheet.widths, [col]: width };
      setDragWidths(latest);
    };
    const up = () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
      setDragWidths(null);
      const { sheet: current, history, values: kept } = docRef.current;
      if (latest === current.widths) return;
      const next = { ...current, widths: latest };
      setDoc({ sheet: next, history: withWidths(history, latest), values: kept });
      onChangeRef.current(serializer.serialize(next, kept));
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
  };

  const onScrolled = (element: HTMLDivElement) => {
    const nearBottom = element.scrollHeight - element.scrollTop - element.clientHeight < 200;
    const nearRight = element.scrollWidth - element.scrollLeft - element.clientWidth < 300;
    const grow = {
      rows: nearBottom && size.rows < GROW_ROWS_LIMIT ? 30 : 0,
      cols: nearRight && size.cols < GROW_COLS_LIMIT ? 10 : 0,
    };
    if (grow.rows || grow.cols) setExtra((was) => ({ rows: was.rows + grow.rows, cols: was.cols + grow.cols }));
  };

  const setZoom = (value: number) => {
    const next = cleanZoom(value);
    setZoomState(next);
    storeZoom(next);
  };

  // Ctrl with the wheel zooms the grid; the listener is not passive, so the page itself does not zoom.
  const zoomRef = useRef(zoom);
  zoomRef.current = zoom;
  useEffect(() => {
    const element = scrollRef.current;
    if (!element) return;
    const onWheel = (event: WheelEvent) => {
      if (!event.ctrlKey && !event.metaKey) return;
      event.preventDefault();
      setZoom(zoomRef.current * Math.exp(-event.deltaY / 300));
    };
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => element.removeEventListener('wheel', onWheel);
  }, [view]);

  const applyFormat = (change: (format: CellFormat) => CellFormat) => {
    commitOpen();
    const stored = { rows: docRef.current.sheet.rows.length, cols: size.storedCols };
    commit((current) => ({ ...current, fmt: formatRect(current.fmt, rect, stored, change) }));
  };

  const toggleFormat = (name: 'bold' | 'italic') => {
    const on = !sheet.fmt[focusKey]?.[name];
    applyFormat((format) => ({ ...format, [name]: on }));
  };

  const clearSelection = () => commit((current) => ({ ...current, rows: clearRect(current.rows, rect) }));

  /** Inserts `count` empty rows or columns before `at`. */
  const insertBands = (axis: 'row' | 'col', at: number, count: number) => {
    commitOpen();
    commit((current) => resizeSheet(current, axis, at, count));
  };

  /** Deletes the rows or columns of `within` and collapses the selection to its former top-left cell. */
  const deleteBands = (axis: 'row' | 'col', within: Rect) => {
    commitOpen();
    const [at, count] = axis === 'row' ? [within.top, within.bottom - within.top + 1] : [within.left, within.right - within.left + 1];
    commit((current) => resizeSheet(current, axis, at, -count));
    selectCell({ r: within.top, c: within.left });
  };

  const runCommand = (command: SheetCommand) => {
    const rowCount = rect.bottom - rect.top + 1;
    const colCount = rect.right - rect.left + 1;
    switch (command) {
      case 'undo':
      case 'redo':
        commitOpen();
        return step(command);
      case 'fewer-decimals':
        return applyFormat(fewerDecimals);
      case 'more-decimals':
        return applyFormat(moreDecimals);
      case 'bold':
      case 'italic':
        return toggleFormat(command);
      case 'insert-row':
        return insertBands('row', rect.top, rowCount);
      case 'insert-col':
        return insertBands('col', rect.left, colCount);
      case 'delete-rows':
        return deleteBands('row', rect);
      case 'delete-cols':
        return deleteBands('col', rect);
      case 'clear':
        return clearSelection();
      case 'grow':
        return setExtra((was) => ({ rows: was.rows + 30, cols: was.cols + 10 }));
      case 'autosum':
        return autosum();
    }
  };

  const [menu, setMenu] = useState<{ at: { x: number; y: number }; rect: Rect } | null>(null);

  const onContext = (target: Cell | { row: number }, event: MouseEvent) => {
    event.preventDefault();
    commitOpen();
    let within = rect;
    if ('row' in target) {
      if (target.row < rect.top || target.row > rect.bottom) {
        const whole = { anchor: { r: target.row, c: 0 }, focus: { r: target.row, c: Math.max(0, size.storedCols - 1) } };
        select(whole);
        within = rectOf(whole);
      }
    } else if (target.r < rect.top || target.r > rect.bottom || target.c < rect.left || target.c > rect.right) {
      selectCell(target);
      within = rectOf(single(target));
    }
    setMenu({ at: { x: event.clientX, y: event.clientY }, rect: within });
    focusGrid();
  };

  const menuItems = (within: Rect): MenuItem[] => {
    const rowCount = within.bottom - within.top + 1;
    const colCount = within.right - within.left + 1;
    return [
      { label: 'Indsæt række over', onSelect: () => insertBands('row', within.top, rowCount) },
      { label: 'Indsæt række under', onSelect: () => insertBands('row', within.bottom + 1, rowCount) },
      { label: 'Indsæt kolonne til venstre', onSelect: () => insertBands('col', within.left, colCount) },
      { label: 'Indsæt kolonne til højre', onSelect: () => insertBands('col', within.right + 1, colCount) },
      'divider',
      { label: rowCount === 1 ? 'Slet rækken' : 'Slet rækkerne', danger: true, onSelect: () => deleteBands('row', within) },
      { label: colCount === 1 ? 'Slet kolonnen' : 'Slet kolonnerne', danger: true, onSelect: () => deleteBands('col', within) },
    ];
  };

  const autosum = () => {
    commitOpen();
    const below = rect.bottom + 1;
    const sums: string[] = [];
    for (let c = rect.left; c <= rect.right; c++) sums.push(`=SUM(${cellName(rect.top, c)}:${cellName(rect.bottom, c)})`);
    commit((current) => ({ ...current, rows: writeBlock(current.rows, below, rect.left, [sums]) }));
    selectCell({ r: below, c: rect.left });
  };

  const createChart = () => {
    commitOpen();
    const range = `${cellName(rect.top, rect.left)}:${cellName(rect.bottom, rect.right)}`;
    const chart: SheetChart = { id: chartId(), type: 'column', title: '', range };
    commit((current) => ({ ...current, charts: [...current.charts, chart] }));
  };
  const changeChart = (id: string, change: Partial<SheetChart>) =>
    commit((current) => ({ ...current, charts: current.charts.map((chart) => (chart.id === id ? { ...chart, ...change } : chart)) }));
  const deleteChart = (id: string) => commit((current) => ({ ...current, charts: current.charts.filter((chart) => chart.id !== id) }));

  /** A picture placed at a window point inside the shown grid, else at its default place in the scrolled view. */
  const placeImage = (id: string, point?: DropPoint) => {
    const scale = zoom / 100;
    const scroller = scrollRef.current;
    const layer = scroller?.querySelector('.sheet-layer');
    const count = (docRef.current.sheet.images ?? []).filter((kept) => kept !== id).length;
    let pos: ImagePosition = defaultImagePosition(count);
    const area = scroller?.getBoundingClientRect();
    const inside = point && area && layer && point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom;
    if (inside) {
      const origin = layer.getBoundingClientRect();
      pos = { ...pos, x: Math.max(0, Math.round((point.x - origin.left) / scale)), y: Math.max(0, Math.round((point.y - origin.top) / scale)) };
    } else if (scroller) {
      pos = { ...pos, x: pos.x + Math.round(scroller.scrollLeft / scale), y: pos.y + Math.round(scroller.scrollTop / scale) };
    }
    commit((current) => withImage(current, id, pos));
    if (!inside) scroller?.scrollIntoView?.({ behavior: 'smooth', block: 'nearest' });
  };
  const imageTarget: ImageDropTarget | null = onUploadImage
    ? { upload: (file) => onUploadImage(file), place: (id, _name, point) => placeImage(id, point) }
    : null;
  useImageDropTarget(imageTarget);

  const pictures = usePictureChooser(imageTarget);

  /** The Abc+ exercise into the focus cell, its answer beside it, then one row down. */
  const writeExercise = (exercise: string, answer: string) => {
    commitOpen();
    const at = selectionRef.current.focus;
    commit((current) => ({ ...current, rows: writeBlock(current.rows, at.r, at.c, [[exercise, answer]]) }));
    selectCell(stepped(at, 1, 0, sizeRef.current));
  };

  const setView = (next: SheetView) => {
    commitOpen();
    setViewState(next);
    storeView(next);
  };

  const download = async (format: SheetDownload) => {
    commitOpen();
    await nextFrame();
    try {
      const saved = await exportSheet({
        title: titleRef.current.trim() || 'Regneark',
        subtitle: '',
        contentJson: serializer.serialize(docRef.current.sheet, docRef.current.values).json,
        format,
      });
      if (saved !== null) toast(`${savedAs(format)} ${await savedWhere(saved)}`);
    } catch (error) {
      console.error(error);
      const reason = ownErrorText(error);
      toast(reason ? `${SAVE_FAILED}. ${reason}` : SAVE_FAILED, 'error');
    }
  };

  // The hidden keyboard target holds the shown values of the selection, selected, for assistive tools.
  const areaText = useMemo(() => rowsToTsv(shownBlock(rect, sheet.rows, values, sheet.fmt)) || ' ', [
    rect.top,
    rect.bottom,
    rect.left,
    rect.right,
    sheet.rows,
    sheet.fmt,
    values,
  ]);
  useEffect(() => {
    if (document.activeElement === areaRef.current) areaRef.current?.select();
  }, [areaText]);

  const typeText = (text: string) => {
    const open = editRef.current;
    if (open) setEdit({ ...open, draft: open.draft + text });
    else startEdit(focus, text);
  };

  const onGridKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.nativeEvent.isComposing || event.key === 'Process') return;
    const mod = event.ctrlKey || event.metaKey;
    const key = event.key;
    const lower = key.toLowerCase();
    const handled = () => event.preventDefault();
    if (mod) {
      if (lower === 'z') {
        handled();
        step(event.shiftKey ? 'redo' : 'undo');
      } else if (lower === 'y') {
        handled();
        step('redo');
      } else if (lower === 'b' || lower === 'i') {
        handled();
        toggleFormat(lower === 'b' ? 'bold' : 'italic');
      } else if (lower === 'a') {
        handled();
        select({ anchor: { r: 0, c: 0 }, focus: { r: Math.max(0, size.storedRows - 1), c: Math.max(0, size.storedCols - 1) } });
      }
      if (!key.startsWith('Arrow')) return; // Ctrl+C, X, V come as clipboard events
    }
    switch (key) {
      case 'ArrowUp':
      case 'ArrowDown':
      case 'ArrowLeft':
      case 'ArrowRight': {
        handled();
        const target = arrowTarget(focus, key as Arrow, size, mod);
        select(event.shiftKey ? { anchor: selection.anchor, focus: target } : single(target));
        return;
      }
      case 'Tab':
        handled();
        selectCell(stepped(focus, 0, event.shiftKey ? -1 : 1, size));
        return;
      case 'Enter':
        handled();
        if (event.shiftKey) selectCell(stepped(focus, -1, 0, size));
        else startEdit(focus, sheet.rows[focus.r]?.[focus.c] ?? '');
        return;
      case 'F2':
        handled();
        startEdit(focus, sheet.rows[focus.r]?.[focus.c] ?? '');
        return;
      case 'Backspace':
      case 'Delete':
        handled();
        clearSelection();
        return;
      case 'Escape':
        handled();
        selectCell(focus);
        return;
    }
    if (key.length === 1 || [...key].length === 1) {
      handled();
      startEdit(focus, key);
    }
  };

  const onEditKey = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (event.key === 'Enter' && !event.shiftKey && !event.altKey) {
      event.preventDefault();
      commitEdit([1, 0]);
    } else if (event.key === 'Enter' && event.altKey) {
      // Alt+Enter inserts no line of its own in a text area.
      event.preventDefault();
      const target = event.currentTarget;
      const open = editRef.current;
      if (!open) return;
      const at = target.selectionStart;
      setEdit({ ...open, draft: `${open.draft.slice(0, at)}\n${open.draft.slice(target.selectionEnd)}` });
    } else if (event.key === 'Tab') {
      event.preventDefault();
      commitEdit([0, event.shiftKey ? -1 : 1]);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      cancelEdit();
    }
  };

  const copySelection = (event: ClipboardEvent) => {
    event.preventDefault();
    const part = storedPart(rect, sheet.rows);
    const shown = shownBlock(rect, sheet.rows, values, sheet.fmt);
    const plain = rowsToTsv(shown);
    event.clipboardData.setData('text/plain', plain);
    event.clipboardData.setData('text/html', rowsToHtml(shown));
    event.clipboardData.setData(CELLS_TYPE, cellsPayload(part?.top ?? rect.top, part?.left ?? rect.left, inputBlock(rect, sheet.rows), plain));
  };

  const paste = (event: ClipboardEvent) => {
    event.preventDefault();
    const data = event.clipboardData;
    const clip = { plain: data.getData('text/plain'), html: data.getData('text/html'), cells: data.getData(CELLS_TYPE) };
    let block = pastedBlock(clip, rect.top, rect.left);
    if (!block) return;
    const many = rect.bottom > rect.top || rect.right > rect.left;
    if (block.length === 1 && block[0].length === 1 && many) {
      block = filledBlock(block[0][0], rect, sheet.rows.length + 200 - rect.top);
    }
    const pasted = block;
    commit((current) => ({ ...current, rows: writeBlock(current.rows, rect.top, rect.left, pasted) }));
    const width = Math.max(1, ...pasted.map((row) => row.length));
    select({ anchor: { r: rect.top, c: rect.left }, focus: { r: rect.top + pasted.length - 1, c: rect.left + width - 1 } });
  };

  const barText = edit && edit.r === focus.r && edit.c === focus.c ? edit.draft : bar?.key === focusKey ? bar.text : (sheet.rows[focus.r]?.[focus.c] ?? '');
  const prefix = modifierPrefix();
  const statistics = useMemo(() => selectionStatistics(rect, sheet.rows, values), [rect.top, rect.bottom, rect.left, rect.right, sheet.rows, values]);

  const images = placedImages(sheet);
  const moveImage = (id: string, pos: ImagePosition) => commit((current) => withImage(current, id, pos));
  const removeImage = (id: string) => commit((current) => withoutImage(current, id));

  /** The grid of the full view, or of one page's band in the page views. */
  const grid = (band?: Rect) => (
    <SheetGrid
      key={band ? `${band.top}:${band.left}` : 'full'}
      band={band}
      rows={sheet.rows}
      values={values}
      fmt={sheet.fmt}
      widths={widths}
      heights={heights}
      size={size}
      rect={rect}
      focus={focus}
      zoom={zoom}
      edit={edit}
      scrollRef={scrollRef}
      onScrolled={onScrolled}
      onCellDown={onCellDown}
      onCellOver={onCellOver}
      onCellDouble={(cell) => startEdit(cell, sheet.rows[cell.r]?.[cell.c] ?? '')}
      onHeaderDown={onHeaderDown}
      onWidthDragStart={onWidthDragStart}
      onContext={onContext}
      onDraft={(draft) => editRef.current && setEdit({ ...editRef.current, draft })}
      onEditKey={onEditKey}
      onEditBlur={() => commitEdit('stay-unfocused')}
      overlay={band ? undefined : <FloatingImages images={images} zoom={zoom} onMove={moveImage} onRemove={removeImage} />}
    />
  );

  return (
    <div className="sheet-editor">
      <SheetToolbar
        prefix={prefix}
        canUndo={doc.history.past.length > 0}
        canRedo={doc.history.future.length > 0}
        focusFormat={sheet.fmt[focusKey] ?? {}}
        onCommand={runCommand}
        onNumberFormat={(num) => applyFormat((format) => ({ ...format, num }))}
        onAlign={(align) => {
          const again = sheet.fmt[focusKey]?.align === align;
          applyFormat(({ align: _was, ...rest }) => (again ? rest : { ...rest, align }));
        }}
        onFill={(fill) => applyFormat(({ fill: _was, ...rest }) => (fill ? { ...rest, fill } : rest))}
        onChart={createChart}
        onImage={imageTarget ? () => void pictures.choose() : undefined}
        abcOpen={abcOpen}
        onAbc={() => setAbcOpen(!abcOpen)}
        check={{ on: checkOn, onToggle: () => setCheckOn(!checkOn) }}
        view={view}
        onView={setView}
        onDownload={(format) => void download(format)}
      />
      {abcOpen && (
        <AbcRow
          cellLabel={cellName(focus.r, focus.c)}
          onWrite={writeExercise}
          onClose={() => {
            setAbcOpen(false);
            focusGrid();
          }}
        />
      )}
      {checkOn && (
        <SheetCheckPanel
          rows={sheet.rows}
          values={values}
          onShow={(cell) => {
            selectCell(cell);
            focusGrid();
          }}
          onFix={(cell, input) => commit((current) => ({ ...current, rows: writeBlock(current.rows, cell.r, cell.c, [[input]]) }))}
          onClose={() => {
            setCheckOn(false);
            focusGrid();
          }}
        />
      )}
      <div className="sheet-formula-bar">
        <span className="sheet-name-box" aria-label="Markering">
          {selectionName(selection)}
        </span>
        <span className="sheet-fx">fx</span>
        <input
          ref={barInputRef}
          className="sheet-formula-input"
          aria-label={`Indhold i ${cellName(focus.r, focus.c)}`}
          placeholder="Tekst, tal eller formel, fx =2,5*4 eller =SUM(A1:A5)"
          spellCheck={false}
          value={barText}
          onChange={(event) => setBar({ key: focusKey, text: event.target.value })}
          onFocus={() => commitEdit('stay-unfocused')}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              commitBar();
              focusGrid();
            } else if (event.key === 'Escape') {
              event.preventDefault();
              setBar(null);
              setPick(null);
              focusGrid();
            }
          }}
          onBlur={commitBar}
        />
      </div>
      {layout ? (
        <SheetPages
          layout={layout}
          zoom={zoom}
          focus={focus}
          rowHeight={(r) => heights.of(sheet.rows[r], widths)}
          scrollRef={scrollRef}
          page={(band) => grid(band)}
        >
          <ImageList images={images} onRemove={removeImage} />
        </SheetPages>
      ) : (
        grid()
      )}
      <SheetChartPanel charts={sheet.charts} values={values} onChange={changeChart} onDelete={deleteChart} />
      {pictures.input}
      <textarea
        ref={areaRef}
        className="sheet-keys"
        aria-label="Regneark"
        value={areaText}
        spellCheck={false}
        onChange={(event) => {
          const typed = (event.nativeEvent as InputEvent).data;
          if (typed && !(event.nativeEvent as InputEvent).isComposing) typeText(typed);
        }}
        onCompositionEnd={(event) => event.data && typeText(event.data)}
        onFocus={(event) => event.currentTarget.select()}
        onKeyDown={onGridKey}
        onCopy={copySelection}
        onCut={(event) => {
          copySelection(event);
          clearSelection();
        }}
        onPaste={paste}
      />
      {menu && <Menu items={menuItems(menu.rect)} at={menu.at} onClose={() => setMenu(null)} />}
      <footer className="sheet-footer">
        <span className="sheet-help">
          {`Regn med = foran (+ − * og / til at dividere, fx =2,5*4, =12/4, =KVROD(16)) eller bagved (12*4=) · klik på en celle for at få den med i formlen · =SUM(A1:A5), =MIDDEL(B2:B9) · ' foran gemmer som tekst · ${prefix}C / ${prefix}V virker med Excel, Numbers og Sheets`}
        </span>
        {statistics && <span className="sheet-statistics">{statistics}</span>}
        <span className="sheet-zoom">
          <button type="button" title="Zoom ud" aria-label="Zoom ud" disabled={zoom <= MIN_ZOOM} onClick={() => setZoom(zoom - 10)}>
            −
          </button>
          <input
            type="range"
            min={MIN_ZOOM}
            max={MAX_ZOOM}
            step={5}
            value={zoom}
            title="Træk for at zoome"
            aria-label="Træk for at zoome"
            onChange={(event) => setZoom(Number(event.target.value))}
          />
          <button type="button" title="Zoom ind" aria-label="Zoom ind" disabled={zoom >= MAX_ZOOM} onClick={() => setZoom(zoom + 10)}>
            +
          </button>
          <button type="button" title="Tilbage til 100 %" onClick={() => setZoom(100)}>
            {`${zoom} %`}
          </button>
        </span>
      </footer>
    </div>
  );
}
