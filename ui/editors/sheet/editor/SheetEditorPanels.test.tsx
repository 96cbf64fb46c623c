// @vitest-environment jsdom
// The parts of the sheet editor around the grid. Groups: charts made from
// the selection and their cards; floating pictures placed, dragged, resized
// and removed; the Abc+ row; the text check of text cells; the page views.
import 'fake-indexeddb/auto';
import { File as NodeFile } from 'node:buffer';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ATTACHMENT_DRAG_TYPE } from '../../../attachments/imageDropTargets';
import type { ContentChange } from '../../editorProps';
import { answerInput } from './AbcRow';
import { drawnRange } from '../charts/chartData';
import SheetEditor from './SheetEditor';
import { textCellFields } from './SheetCheckPanel';
import { computeSheet } from '../computeSheet';
import { ToastProvider } from '../../../shell/kit/toast';
import { addAttachment } from '../../../data/attachments';
import { useTestDatabase } from '../../../data/testing';
import { usePreviewAttachmentStore } from '../../../data/testAttachments';
import { makeTree } from '../../../data/testTree';

useTestDatabase();
usePreviewAttachmentStore();
afterEach(cleanup);
beforeEach(() => window.localStorage.clear());

interface Stored {
  rows: string[][];
  charts?: Array<{ id: string; range: string; title: string; type: string }>;
  images?: string[];
  imagePos?: Record<string, { x: number; y: number; w: number }>;
}

function open(rows: unknown[][] = [], extra: Record<string, unknown> = {}, upload = true) {
  const onChange = vi.fn<(change: ContentChange) => void>();
  const initialJson = rows.length || Object.keys(extra).length ? JSON.stringify({ rows, ...extra }) : '';
  const onUploadImage = upload ? vi.fn(async () => 'ny') : undefined;
  render(
    <ToastProvider>
      <SheetEditor itemId="n" title=" Forsøg 1 " assignmentId={null} initialJson={initialJson} onChange={onChange} onUploadImage={onUploadImage} />
    </ToastProvider>,
  );
  const area = screen.getByRole('textbox', { name: 'Regneark' }) as HTMLTextAreaElement;
  const stored = (): Stored => JSON.parse(onChange.mock.lastCall![0].json);
  return { onChange, area, stored };
}

const cell = (name: string, scope: ParentNode = document) => {
  const element = scope.querySelector(`[data-cell="${name}"]`);
  if (!element) throw new Error(`${name} is not drawn`);
  return element as HTMLElement;
};
const shown = (name: string) => cell(name).textContent;
const selected = () => screen.getByLabelText('Markering').textContent;

function press(name: string, mods: { shift?: boolean } = {}) {
  fireEvent.mouseDown(cell(name), { button: 0, shiftKey: !!mods.shift });
  fireEvent.mouseUp(cell(name));
}

/** The drawing of a chart card, read back from its picture's address. */
function chartSvgOf(card: HTMLElement): Document {
  const src = card.querySelector('img')!.getAttribute('src')!;
  return new DOMParser().parseFromString(decodeURIComponent(src.slice(src.indexOf(',') + 1)), 'image/svg+xml');
}

describe('charts', () => {
  it('" Diagram" appends a column chart of the selection, a one-cell selection written with two corners', () => {
    const { stored } = open([['1']]);
    press('B2');
    fireEvent.click(screen.getByTitle('Lav et diagram af de markerede celler'));
    const [chart] = stored().charts!;
    expect(chart).toEqual({ id: expect.stringMatching(/^[0-9a-z]{8}$/), type: 'column', title: '', range: 'B2:B2' });
  });

  it('draws each chart in a card under the grid, 480 wide and 0.62 of that high before it is measured', () => {
    open([['Måned', 'Salg'], ['Jan', '3'], ['Feb', '5']]);
    press('A1');
    press('B3', { shift: true });
    fireEvent.click(screen.getByTitle('Lav et diagram af de markerede celler'));
    const panel = screen.getByRole('region', { name: 'Diagrammer' });
    const svg = chartSvgOf(within(panel).getByRole('article')).documentElement;
    expect([svg.getAttribute('width'), svg.getAttribute('height')]).toEqual(['480', '298']);
    expect(svg.textContent).toContain('Jan');
  });

  it('follows the values: a commit in the range redraws the chart', () => {
    const { area } = open([['Jan', '3'], ['Feb', '5']], { charts: [{ id: 'k', range: 'A1:B2', title: 'Salg', type: 'column' }] });
    const before = chartSvgOf(screen.getByRole('article')).documentElement.outerHTML;
    press('B2');
    fireEvent.keyDown(area, { key: '9' });
    fireEvent.keyDown(document.querySelector('.sheet-cell-editor')!, { key: 'Enter' });
    expect(chartSvgOf(screen.getByRole('article')).documentElement.outerHTML).not.toBe(before);
  });

  it('stores the title on leaving the field, the type at once, and deletes the chart', () => {
    const { stored } = open([['1', '2']], { charts: [{ id: 'k', range: 'A1:B1', title: '', type: 'column' }] });
    const title = screen.getByRole('textbox', { name: 'Diagramtitel' });
    fireEvent.change(title, { target: { value: 'Forsøg' } });
    fireEvent.blur(title);
    expect(stored().charts![0].title).toBe('Forsøg');
    fireEvent.change(screen.getByRole('combobox', { name: 'Diagramtype' }), { target: { value: 'pie' } });
    expect(stored().charts![0]).toMatchObject({ title: 'Forsøg', type: 'pie' });
    fireEvent.click(screen.getByRole('button', { name: 'Slet diagram' }));
    expect(stored().charts).toBeUndefined();
    expect(screen.queryByRole('region', { name: 'Diagrammer' })).toBeNull();
  });

  it('upper-cases the range while typing, marks an invalid one, stores a valid one and restores after an invalid one', () => {
    const { onChange, stored } = open([['1', '2']], { charts: [{ id: 'k', range: 'A1:B1', title: '', type: 'column' }] });
    const range = screen.getByRole('textbox', { name: 'Dataområde' }) as HTMLInputElement;
    fireEvent.change(range, { target: { value: 'a1:b2' } });
    expect(range.value).toBe('A1:B2');
    expect(range.getAttribute('aria-invalid')).toBe('false');
    fireEvent.blur(range);
    expect(stored().charts![0].range).toBe('A1:B2');
    const calls = onChange.mock.calls.length;
    fireEvent.change(range, { target: { value: 'a1:' } });
    expect(range.getAttribute('aria-invalid')).toBe('true');
    fireEvent.blur(range);
    expect(range.value).toBe('A1:B2');
    expect(onChange.mock.calls.length).toBe(calls);
  });

  it('a range of empty cells draws the no-numbers text', () => {
    open([['Måned', 'Salg'], ['Jan', '3']], { charts: [{ id: 'e', range: 'D5:E9', title: 'Tom', type: 'column' }] });
    expect(chartSvgOf(screen.getByRole('article')).documentElement.textContent).toContain('Ingen tal i det valgte område');
  });

  it.each([
    ['a range within the limit, past the stored cells too', 'A1:B10', 'A1:B10'],
    ['a huge range, to the stored block', 'A1:ZZZ999999', 'A1:B3'],
    ['a huge range beginning past the stored cells, to its first cell', 'D5:ZZ200000', 'D5:D5'],
    ['a text that is no range, as it is', 'A1:', 'A1:'],
  ])('draws %s', (_case, range, drawn) => {
    const rows = [['Måned', 'Salg'], ['Jan', '3'], ['Feb', '5']];
    expect(drawnRange(range, computeSheet(rows))).toBe(drawn);
  });

  it('a chart is one undo step', () => {
    const { area, stored } = open([['1']]);
    fireEvent.click(screen.getByTitle('Lav et diagram af de markerede celler'));
    expect(stored().charts).toHaveLength(1);
    fireEvent.keyDown(area, { key: 'z', ctrlKey: true });
    expect(stored().charts).toBeUndefined();
  });
});

/** Places the scroller at (0, 0) of the window, 800 × 600, and the grid's layer under it. */
function layOut() {
  const rectOf = (element: Element): DOMRect => {
    const size = element.classList.contains('sheet-scroll') ? { width: 800, height: 600 } : { width: 4000, height: 4000 };
    return { x: 0, y: 0, left: 0, top: 0, right: size.width, bottom: size.height, ...size, toJSON: () => ({}) } as DOMRect;
  };
  return vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    return rectOf(this);
  });
}

/** An attachment chip dropped at a window point, as the window's drop listener receives it. */
function dropAttachment(id: string, at: { x: number; y: number }) {
  const data = { getData: (type: string) => (type === ATTACHMENT_DRAG_TYPE ? JSON.stringify({ id, name: `${id}.png` }) : ''), files: [] };
  const event = new Event('drop', { bubbles: true, cancelable: true });
  Object.defineProperties(event, { dataTransfer: { value: data }, clientX: { value: at.x }, clientY: { value: at.y } });
  act(() => {
    window.dispatchEvent(event);
  });
}

describe('floating pictures', () => {
  it('a picture dropped at 300, 200 inside the grid at zoom 150 % sits at 200, 133', () => {
    window.localStorage.setItem('tavrun.sheetZoom', '150');
    const spy = layOut();
    const { stored } = open([['1']]);
    dropAttachment('p', { x: 300, y: 200 });
    spy.mockRestore();
    expect(stored().images).toEqual(['p']);
    expect(stored().imagePos).toEqual({ p: { x: 200, y: 133, w: 320 } });
  });

  it('a picture placed without a point takes the default place of its number: the ninth sits where the first does', () => {
    const eight = ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'];
    const { stored } = open([['1']], { images: eight });
    dropAttachment('i', { x: -50, y: -50 });
    expect(stored().images).toEqual([...eight, 'i']);
    expect(stored().imagePos).toEqual({ i: { x: 60, y: 40, w: 320 } });
  });

  it('placing a picture already in the sheet moves it to the end instead of adding it twice', () => {
    const { stored } = open([['1']], { images: ['a', 'b'] });
    dropAttachment('a', { x: -50, y: -50 });
    expect(stored().images).toEqual(['b', 'a']);
  });

  it('pictures chosen with the toolbar are uploaded one by one and placed at their default places; other files are left', async () => {
    const uploads: string[] = [];
    const onChange = vi.fn<(change: ContentChange) => void>();
    const onUploadImage = vi.fn(async (file: { name: string }) => {
      uploads.push(file.name);
      return `id-${file.name}`;
    });
    render(<SheetEditor itemId="n" title="Ark" assignmentId={null} initialJson="" onChange={onChange} onUploadImage={onUploadImage} />);
    const input = document.querySelector('input[type="file"]') as HTMLInputElement;
    expect(input.accept).toBe('image/*,.heic,.heif,.tif,.tiff,.avif');
    const file = (name: string, type: string) => new NodeFile([new Uint8Array([1])], name, { type }) as unknown as File;
    fireEvent.change(input, { target: { files: [file('a.png', 'image/png'), file('noter.txt', 'text/plain'), file('b.heic', '')] } });
    await vi.waitFor(() => expect(onChange.mock.calls.length).toBe(2));
    expect(uploads).toEqual(['a.png', 'b.heic']);
    const stored = JSON.parse(onChange.mock.lastCall![0].json) as Stored;
    expect(stored.images).toEqual(['id-a.png', 'id-b.heic']);
    expect(stored.imagePos).toEqual({ 'id-a.png': { x: 60, y: 40, w: 320 }, 'id-b.heic': { x: 90, y: 70, w: 320 } });
  });

  it('takes no pictures while the note cannot store them', () => {
    const { onChange } = open([['1']], {}, false);
    dropAttachment('p', { x: 10, y: 10 });
    expect(onChange).not.toHaveBeenCalled();
    expect(screen.queryByRole('button', { name: 'Indsæt billede' })).toBeNull();
  });

  it('draws a stored attachment as its picture and one that cannot be found as its text', async () => {
    URL.createObjectURL = vi.fn(() => 'blob:test/billede');
    const { subjectId } = await makeTree();
    const file = new NodeFile([new Uint8Array([1])], 'graf.png', { type: 'image/png' }) as unknown as File;
    const stored = await addAttachment('subject', subjectId, file);
    open([['1']], { images: [stored.id, 'væk'] });
    expect(await screen.findByText('Billedet blev ikke fundet')).toBeTruthy();
    const picture = (await screen.findByRole('img', { name: 'Billede i arket' })) as HTMLImageElement;
    expect([picture.src, picture.draggable]).toEqual(['blob:test/billede', false]);
  });

  const figure = () => screen.getByRole('figure', { name: 'Billede i arket' });
  const drag = (element: Element, from: [number, number], to: [number, number]) => {
    fireEvent.mouseDown(element, { button: 0, clientX: from[0], clientY: from[1] });
    fireEvent.mouseMove(window, { clientX: to[0], clientY: to[1] });
    fireEvent.mouseUp(window, { clientX: to[0], clientY: to[1] });
  };

  it.each([
    ['a drag moves it by the pointer over the zoom', '200', 'move', [100, 100], [160, 40], { x: 130, y: 70, w: 300 }],
    ['it never moves past the top-left corner', '100', 'move', [100, 100], [0, 0], { x: 0, y: 0, w: 300 }],
    ['the handle resizes it', '50', 'resize', [100, 100], [150, 100], { x: 100, y: 100, w: 400 }],
    ['it is never narrower than 80', '100', 'resize', [100, 100], [-900, 100], { x: 100, y: 100, w: 80 }],
  ] as const)('%s', (_case, zoom, how, from, to, expected) => {
    window.localStorage.setItem('tavrun.sheetZoom', zoom);
    const { stored } = open([['1']], { images: ['a'], imagePos: { a: { x: 100, y: 100, w: 300 } } });
    const target = how === 'move' ? figure() : screen.getByTitle('Træk for at ændre størrelsen');
    drag(target, [...from], [...to]);
    expect(stored().imagePos).toEqual({ a: expected });
  });

  it('a press without movement stores nothing, and the grid keeps its selection', () => {
    const { onChange } = open([['1']], { images: ['a'], imagePos: { a: { x: 100, y: 100, w: 300 } } });
    press('B2');
    drag(figure(), [50, 50], [50, 50]);
    expect(onChange).not.toHaveBeenCalled();
    expect(selected()).toBe('B2');
  });

  it('"Fjern fra arket" takes the picture off the sheet and its position with it, as one undo step', () => {
    const { area, stored } = open([['1']], { images: ['a', 'b'], imagePos: { a: { x: 1, y: 2, w: 300 } } });
    fireEvent.click(screen.getAllByRole('button', { name: 'Fjern billede fra arket' })[0]);
    expect(stored().images).toEqual(['b']);
    expect(stored().imagePos).toBeUndefined();
    fireEvent.keyDown(area, { key: 'z', ctrlKey: true });
    expect(stored().images).toEqual(['a', 'b']);
  });
});

describe('the Abc+ row', () => {
  const abcInput = () => screen.getByRole('textbox', { name: 'Regnestykke med bogstaver' }) as HTMLInputElement;
  const openAbc = () => fireEvent.click(screen.getByRole('button', { name: 'Abc+' }));

  it('writes the exercise into the focus cell and the answer beside it, then moves down and clears', () => {
    const { area, stored } = open();
    press('B2');
    openAbc();
    fireEvent.change(abcInput(), { target: { value: ' 2x+3=7 ' } });
    fireEvent.keyDown(abcInput(), { key: 'Enter' });
    expect(stored().rows).toEqual([[], ['', '2x+3=7', 'x = 2']]);
    expect(selected()).toBe('B3');
    expect(abcInput().value).toBe('');
    expect(document.querySelector('.sheet-abc-result')!.textContent).toBe('x = 2');
    fireEvent.keyDown(area, { key: 'z', ctrlKey: true });
    expect(stored().rows).toEqual([]);
  });

  it('shows the engine\'s message and writes nothing when the exercise cannot be solved', () => {
    const { onChange } = open();
    openAbc();
    fireEvent.change(abcInput(), { target: { value: 'x=1=2' } });
    fireEvent.keyDown(abcInput(), { key: 'Enter' });
    expect(screen.getByText('Brug kun ét lighedstegn.').className).toContain('is-error');
    expect(onChange).not.toHaveBeenCalled();
  });

  it('turns exponents into superscript while typing, the caret kept where it was in the text', () => {
    open();
    openAbc();
    fireEvent.change(abcInput(), { target: { value: 'a^2', selectionStart: 3 } });
    expect(abcInput().value).toBe('a²');
    fireEvent.change(abcInput(), { target: { value: 'a²+b^3c', selectionStart: 6, selectionEnd: 6 } });
    expect([abcInput().value, abcInput().selectionStart]).toEqual(['a²+b³c', 5]);
  });

  it('Escape closes the row and gives the keys back to the grid', () => {
    const { area } = open();
    openAbc();
    fireEvent.keyDown(abcInput(), { key: 'Escape' });
    expect(screen.queryByRole('textbox', { name: 'Regnestykke med bogstaver' })).toBeNull();
    expect(document.activeElement).toBe(area);
  });

  it.each([
    ['= 2,5', '2,5'],
    ['= −3', '-3'],
    ['= -3', '-3'],
    ['= 12', '12'],
    ['= 5/2 ≈ 2,5', "'= 5/2 ≈ 2,5"],
    ['= −a + 4', "'= −a + 4"],
    ['x = 2', 'x = 2'],
  ])('the answer %s is stored as %s', (answer, input) => {
    expect(answerInput(answer)).toBe(input);
  });
});

describe('the text check', () => {
  it('checks the cells holding typed text: not formulas, numbers, truth values, or formulas that give text', () => {
    const rows = [['Hej med dig', '12', '="det det"'], ["'=tekst", '', 'sand']];
    expect(textCellFields(rows, computeSheet(rows))).toEqual([
      { id: '0:0', where: 'A1', text: 'Hej med dig' },
      { id: '1:0', where: 'A2', text: "'=tekst" },
    ]);
  });

  it('shows a finding with its cell, selects the cell, and a fix rewrites the input as one commit', async () => {
    const { area, stored } = open([['1', 'Vi så det det hus']]);
    fireEvent.click(screen.getByRole('button', { name: 'Tjek teksten for fejl' }));
    const panel = screen.getByRole('region', { name: 'Tjek' });
    expect(within(panel).getByText(/· B1/)).toBeTruthy();
    expect(within(panel).getByText('“det” står to gange.')).toBeTruthy();
    fireEvent.click(within(panel).getByTitle('Vis i teksten'));
    expect(selected()).toBe('B1');
    expect(document.activeElement).toBe(area);
    fireEvent.click(within(panel).getByRole('button', { name: 'Ret' }));
    expect(stored().rows).toEqual([['1', 'Vi så det hus']]);
  });

  it('closing the panel switches the check off', () => {
    open([['tekst']]);
    fireEvent.click(screen.getByRole('button', { name: 'Tjek teksten for fejl' }));
    fireEvent.click(screen.getByRole('button', { name: 'Luk Tjek' }));
    expect(screen.queryByRole('region', { name: 'Tjek' })).toBeNull();
    expect(window.localStorage.getItem('tavrun.tjek')).toBe('0');
  });
});

describe('the page views', () => {
  const pageNumbers = () => [...document.querySelectorAll('.sheet-page-number')].map((element) => element.textContent);
  const headersOf = (page: string) =>
    [...screen.getByRole('group', { name: page }).querySelectorAll('[data-col-header]')].map((element) => element.textContent);

  it('"Sideformat (stående)" is stored and shows the sheet as numbered pages; back to the full layout', () => {
    open([['1']]);
    fireEvent.change(screen.getByRole('combobox', { name: 'Visning' }), { target: { value: 'portrait' } });
    expect(window.localStorage.getItem('tavrun.sheetView')).toBe('portrait');
    expect(pageNumbers()).toEqual(['Side 1 af 1']);
    fireEvent.change(screen.getByRole('combobox', { name: 'Visning' }), { target: { value: 'full' } });
    expect(pageNumbers()).toEqual([]);
    expect(window.localStorage.getItem('tavrun.sheetView')).toBe('full');
  });

  it.each([
    ['landscape', 'landscape'],
    ['portrait', 'portrait'],
    ['tabel', 'full'],
  ])('a stored view %s opens as %s', (storedView, expected) => {
    window.localStorage.setItem('tavrun.sheetView', storedView);
    open([['1']]);
    expect((screen.getByRole('combobox', { name: 'Visning' }) as HTMLSelectElement).value).toBe(expected);
  });

  it('three columns of 300 px in portrait: two on the first page, the third with empty ones filling the next', () => {
    window.localStorage.setItem('tavrun.sheetView', 'portrait');
    open([['a', 'b', 'c']], { widths: { 0: 300, 1: 300, 2: 300 } });
    expect(pageNumbers()).toEqual(['Side 1 af 2', 'Side 2 af 2']);
    expect(headersOf('Side 1')).toEqual(['A', 'B']);
    expect(headersOf('Side 2')).toEqual(['C', 'D', 'E']);
  });

  it('cells on a page are the same editable grid: typing there stores the cell', () => {
    window.localStorage.setItem('tavrun.sheetView', 'portrait');
    const { area, stored } = open([['a', 'b', 'c']], { widths: { 0: 300, 1: 300, 2: 300 } });
    const page = screen.getByRole('group', { name: 'Side 2' });
    fireEvent.mouseDown(cell('C2', page), { button: 0 });
    fireEvent.keyDown(area, { key: '7' });
    fireEvent.keyDown(document.querySelector('.sheet-cell-editor')!, { key: 'Enter' });
    expect(stored().rows).toEqual([['a', 'b', 'c'], ['', '', '7']]);
    expect(shown('C2')).toBe('7');
  });

  it('keeps the focus cell in a window lower than a page, rather than showing the page\'s end', () => {
    // A window 558 px high over A4 pages of 1123 px; rows of 30 px start 48 + 28 px down the page.
    const height = vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockImplementation(function (this: HTMLElement) {
      return this.classList.contains('sheet-pages') ? 558 : 0;
    });
    try {
      window.localStorage.setItem('tavrun.sheetView', 'portrait');
      open([['1']]);
      const scroller = document.querySelector('.sheet-pages') as HTMLElement;
      const steps: Array<[string, number]> = [
        ['A3', 0],
        // Row 20 ends 76 + 20 × 30 = 676 px down: 118 px past the window.
        ['A20', 118],
        ['A3', 118],
      ];
      const seen = [scroller.scrollTop];
      for (const [name] of steps) {
        press(name);
        seen.push(scroller.scrollTop);
      }
      expect(seen).toEqual([0, ...steps.map(([, top]) => top)]);
    } finally {
      height.mockRestore();
    }
  });

  it('lists the pictures under the pages instead of floating them', () => {
    window.localStorage.setItem('tavrun.sheetView', 'landscape');
    const { stored } = open([['1']], { images: ['a'] });
    const list = screen.getByRole('group', { name: 'Billeder i arket' });
    expect(within(list).getAllByRole('figure', { name: 'Billede i arket' })).toHaveLength(1);
    fireEvent.click(within(list).getByRole('button', { name: 'Fjern billede fra arket' }));
    expect(stored().images).toBeUndefined();
  });
});

describe('the toolbar after Autosum and the download menu', () => {
  it('follows Autosum with the chart, picture, Abc+, check, view and download', () => {
    open();
    const toolbar = screen.getByRole('toolbar', { name: 'Værktøjer til regnearket' });
    const names = [...toolbar.querySelectorAll('button, select')].map((element) => element.getAttribute('aria-label') ?? element.textContent!.trim());
    expect(names.slice(names.indexOf('Autosum: læg tallene i markeringen sammen') + 1)).toEqual([
      'Diagram',
      'Indsæt billede',
      'Abc+',
      'Tjek teksten for fejl',
      'Visning',
      'Download',
    ]);
  });

  /** Picks a download entry; answers the downloaded blobs. */
  function download(label: string, fail = false) {
    const made: Blob[] = [];
    Object.assign(URL, {
      createObjectURL: (blob: Blob) => {
        if (fail) throw new Error('no room');
        made.push(blob);
        return `blob:test/${made.length}`;
      },
      revokeObjectURL: () => {},
    });
    fireEvent.click(screen.getByRole('button', { name: 'Download' }));
    expect(screen.getAllByRole('menuitem').map((item) => item.textContent)).toEqual([
      'Download som PDF',
      'Download til Excel (.xlsx)',
      'Download som CSV (kun tal og tekst)',
    ]);
    fireEvent.click(screen.getByRole('menuitem', { name: label }));
    return made;
  }

  it('CSV stores the open edit first, saves under the trimmed title and says where the file went', async () => {
    const { area } = open([['1']]);
    press('A2');
    fireEvent.keyDown(area, { key: '7' });
    const made = download('Download som CSV (kun tal og tekst)');
    expect(await screen.findByText('Gemt som CSV i din Overførsler-mappe som Forsøg 1.csv')).toBeTruthy();
    const bytes = await new Promise<ArrayBuffer>((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result as ArrayBuffer);
      reader.readAsArrayBuffer(made[0]);
    });
    expect(new TextDecoder().decode(bytes)).toBe('1\r\n7');
    expect([...new Uint8Array(bytes).slice(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
  });

  it('a failed download says so', async () => {
    open([['1']]);
    download('Download som CSV (kun tal og tekst)', true);
    expect(await screen.findByText('Kunne ikke gemme filen')).toBeTruthy();
  });
});
