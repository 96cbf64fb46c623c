// @vitest-environment jsdom
// The presentation editor under mouse and keys, over the real database.
// Groups: gestures on the canvas and their undo steps; the text overlay; the
// key table's effects; adding (with double presses); the slide list; the
// inspector; the chart picker and refreshing from the sheet; the card pane's
// stored state; export from its menu.
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createCueCard, listDeckCards, saveCueCardContent } from '../../../data/cueCards';
import { createNote, deleteNote, saveNoteContent } from '../../../data/notes';
import { damageTableForTesting, useTestDatabase } from '../../../data/testing';
import { makeTree } from '../../../data/testTree';
import { DialogProvider } from '../../../shell/kit/dialogs';
import { ToastProvider } from '../../../shell/kit/toast';
import { currentImageTarget, placeImageFiles } from '../../../attachments/imageDropTargets';
import type { PickedFile } from '../../../data/attachments';
import { UserFacingError } from '../../../data/failures';
import { testSaveHost } from '../../../export/testSaveHost';
import type { ContentChange } from '../../editorProps';
import type { Deck } from '../model/deckFormat';
import PresentationEditor, { CARDS_OPEN_KEY } from './PresentationEditor';

useTestDatabase();
afterEach(cleanup);
beforeEach(() => window.localStorage.clear());

// jsdom measures nothing: the canvas is drawn 800 px wide, 2.4 canvas px a screen px.
const V = 800 / 1920;

const text = (id: string, x: number, y: number, w: number, h: number, extra: Record<string, unknown> = {}) => ({
  id, type: 'text', x, y, w, h, text: 'Hej', role: 'body', size: 40, ...extra,
});

function deckJson(slides: Array<{ id: string; elements: unknown[] }>, theme = 'light') {
  return JSON.stringify({ v: 1, theme, slides: slides.map((s) => ({ layout: 'blank', ...s })) });
}

function open(initialJson: string, itemId = 'deck', onUploadImage?: (file: PickedFile) => Promise<string>) {
  const onChange = vi.fn<(change: ContentChange) => void>();
  render(
    <ToastProvider>
      <DialogProvider>
        <PresentationEditor
          itemId={itemId}
          title="Fremlæggelse"
          assignmentId={null}
          initialJson={initialJson}
          onChange={onChange}
          onUploadImage={onUploadImage}
        />
      </DialogProvider>
    </ToastProvider>,
  );
  const stored = (): Deck => JSON.parse(onChange.mock.lastCall![0].json);
  return { onChange, stored };
}

const hit = (id: string) => document.querySelector(`[data-hit-id="${id}"]`) as HTMLElement;
const undoButton = () => screen.getByRole('button', { name: 'Fortryd' }) as HTMLButtonElement;
const redoButton = () => screen.getByRole('button', { name: 'Gentag' }) as HTMLButtonElement;

function drag(target: Element, dx: number, dy: number, steps = 5) {
  fireEvent.mouseDown(target, { button: 0, clientX: 100, clientY: 100 });
  for (let i = 1; i <= steps; i++) fireEvent.mouseMove(window, { clientX: 100 + (dx * i) / steps, clientY: 100 + (dy * i) / steps });
  fireEvent.mouseUp(window, { clientX: 100 + dx, clientY: 100 + dy });
}

const one = (elements: unknown[]) => deckJson([{ id: 's1', elements }]);

describe('gestures on the canvas', () => {
  it('selects on a 2 px drag and changes nothing', () => {
    const { onChange } = open(one([text('t', 100, 100, 400, 200)]));
    drag(hit('t'), 2, 0);
    expect(onChange).not.toHaveBeenCalled();
    expect(document.querySelectorAll('.deck-handle')).toHaveLength(8);
    expect(undoButton().disabled).toBe(true);
  });

  it('makes a 50 px drag one undo step that undo takes back whole', () => {
    const { stored } = open(one([text('t', 100, 100, 400, 200)]));
    drag(hit('t'), 50, 0);
    expect(stored().slides[0].elements[0]).toMatchObject({ x: 220, y: 100 });
    fireEvent.click(undoButton());
    expect(stored().slides[0].elements[0]).toMatchObject({ x: 100, y: 100 });
    expect(undoButton().disabled).toBe(true);
    fireEvent.click(redoButton());
    expect(stored().slides[0].elements[0]).toMatchObject({ x: 220 });
  });

  it('snaps a centre that comes within 14 px of the middle line', () => {
    // 400 wide from x 330: 420 canvas px right puts its centre at 950, 10 from 960.
    const { stored } = open(one([text('t', 330, 100, 400, 200)]));
    drag(hit('t'), 420 * V, 0);
    expect(stored().slides[0].elements[0]).toMatchObject({ x: 760 });
  });

  it('resizes from the west handle keeping the right edge', () => {
    const { stored } = open(one([text('t', 100, 100, 400, 200)]));
    fireEvent.mouseDown(hit('t'), { button: 0, clientX: 0, clientY: 0 });
    fireEvent.mouseUp(window, { clientX: 0, clientY: 0 });
    drag(document.querySelector('[data-handle="w"]')!, 100 * V, 0);
    expect(stored().slides[0].elements[0]).toMatchObject({ x: 200, w: 300 });
    drag(document.querySelector('[data-handle="w"]')!, 1000 * V, 0);
    expect(stored().slides[0].elements[0]).toMatchObject({ x: 460, w: 40 });
  });
});

describe('the text overlay', () => {
  it('takes a whole typed paragraph back in one undo', () => {
    const { stored } = open(one([text('t', 100, 100, 800, 300, { text: '' })]));
    fireEvent.doubleClick(hit('t'));
    const area = screen.getByRole('textbox', { name: 'Tekst på slide' }) as HTMLTextAreaElement;
    let typed = '';
    for (const letter of 'Klimaet ændrer sig') {
      typed += letter;
      fireEvent.change(area, { target: { value: typed, selectionStart: typed.length } });
    }
    fireEvent.keyDown(area, { key: 'Escape' });
    expect(screen.queryByRole('textbox', { name: 'Tekst på slide' })).toBeNull();
    expect(stored().slides[0].elements[0]).toMatchObject({ text: 'Klimaet ændrer sig' });
    fireEvent.click(undoButton());
    expect(stored().slides[0].elements[0]).toMatchObject({ text: '' });
    expect(undoButton().disabled).toBe(true);
  });

  it('turns exponents into superscript when a line ends and puts the caret after them', () => {
    const { stored } = open(one([text('t', 100, 100, 800, 300, { text: '' })]));
    fireEvent.doubleClick(hit('t'));
    const area = screen.getByRole('textbox', { name: 'Tekst på slide' }) as HTMLTextAreaElement;
    fireEvent.change(area, { target: { value: 'x^2 + y^10\nslut', selectionStart: 11, selectionEnd: 11 } });
    expect(stored().slides[0].elements[0]).toMatchObject({ text: 'x² + y¹⁰\nslut' });
    expect(area.selectionStart).toBe('x² + y¹⁰\n'.length);
  });

  it('opens on a press of the selected text and leaves the editor keys alone', () => {
    const { stored } = open(one([text('t', 100, 100, 800, 300)]));
    drag(hit('t'), 0, 0);
    expect(screen.queryByRole('textbox', { name: 'Tekst på slide' })).toBeNull();
    drag(hit('t'), 0, 0);
    const area = screen.getByRole('textbox', { name: 'Tekst på slide' });
    fireEvent.keyDown(area, { key: 'Delete' });
    fireEvent.keyDown(area, { key: 'ArrowRight' });
    expect(stored).toThrow();
  });
});

describe('the keys', () => {
  const first = (deck: Deck) => deck.slides[0].elements;
  it.each([
    ['Shift+Arrow Right nudges by 50', { key: 'ArrowRight', shiftKey: true }, (d: Deck) => expect(first(d)[0]).toMatchObject({ x: 150, y: 100 })],
    ['Arrow Up nudges by 10', { key: 'ArrowUp' }, (d: Deck) => expect(first(d)[0]).toMatchObject({ x: 100, y: 90 })],
    ['Delete removes it', { key: 'Delete' }, (d: Deck) => expect(first(d)).toHaveLength(0)],
    ['Backspace removes it', { key: 'Backspace' }, (d: Deck) => expect(first(d)).toHaveLength(0)],
    [
      'Ctrl+D copies it 40 px away with a new id',
      { key: 'd', ctrlKey: true },
      (d: Deck) => {
        expect(first(d)).toHaveLength(2);
        expect(first(d)[1]).toMatchObject({ x: 140, y: 140, text: 'Hej' });
        expect(first(d)[1].id).not.toBe('t');
      },
    ],
  ])('%s', (_, press, check) => {
    const { stored } = open(one([text('t', 100, 100, 400, 200)]));
    drag(hit('t'), 0, 0);
    fireEvent.keyDown(document.body, press);
    check(stored());
  });

  it('needs five undos for five nudges', () => {
    const { stored } = open(one([text('t', 100, 100, 400, 200)]));
    drag(hit('t'), 0, 0);
    for (let i = 0; i < 5; i++) fireEvent.keyDown(document.body, { key: 'ArrowRight', shiftKey: true });
    expect(stored().slides[0].elements[0]).toMatchObject({ x: 350 });
    for (let i = 0; i < 4; i++) fireEvent.keyDown(document.body, { key: 'z', ctrlKey: true });
    expect(stored().slides[0].elements[0]).toMatchObject({ x: 150 });
    fireEvent.keyDown(document.body, { key: 'z', ctrlKey: true });
    expect(stored().slides[0].elements[0]).toMatchObject({ x: 100 });
    fireEvent.keyDown(document.body, { key: 'Z', ctrlKey: true, shiftKey: true });
    expect(stored().slides[0].elements[0]).toMatchObject({ x: 150 });
  });

  it('walks the slides with nothing selected, Enter edits, Escape deselects', () => {
    open(deckJson([{ id: 'a', elements: [text('t', 100, 100, 400, 200)] }, { id: 'b', elements: [] }]));
    fireEvent.keyDown(document.body, { key: 'PageDown' });
    expect(screen.getByText(/^Slide 2 af 2/)).toBeTruthy();
    fireEvent.keyDown(document.body, { key: 'ArrowDown' });
    expect(screen.getByText(/^Slide 2 af 2/)).toBeTruthy();
    fireEvent.keyDown(document.body, { key: 'ArrowUp' });
    expect(screen.getByText(/^Slide 1 af 2/)).toBeTruthy();
    drag(hit('t'), 0, 0);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(document.querySelectorAll('.deck-handle')).toHaveLength(0);
    drag(hit('t'), 0, 0);
    fireEvent.keyDown(document.body, { key: 'Enter' });
    expect(screen.getByRole('textbox', { name: 'Tekst på slide' })).toBeTruthy();
  });

  it('leaves the slides alone while presenting', () => {
    const { onChange } = open(one([text('t', 100, 100, 400, 200)]));
    drag(hit('t'), 0, 0);
    fireEvent.click(screen.getByRole('button', { name: /^Præsentér/ }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Præsentér' }));
    expect(screen.getByRole('dialog', { name: 'Præsentation' })).toBeTruthy();
    fireEvent.keyDown(document.body, { key: 'Delete' });
    fireEvent.keyDown(document.body, { key: 'd', ctrlKey: true });
    expect(onChange).not.toHaveBeenCalled();
  });

  it('ignores keys typed into the inspector', () => {
    const { stored } = open(one([text('t', 100, 100, 400, 200)]));
    drag(hit('t'), 0, 0);
    fireEvent.keyDown(screen.getByLabelText('X'), { key: 'Delete' });
    expect(stored).toThrow();
  });
});

describe('adding', () => {
  it('adds one slide of the layout after the current one for a double press', () => {
    const { stored } = open(deckJson([{ id: 'a', elements: [] }, { id: 'b', elements: [] }]));
    for (let i = 0; i < 2; i++) {
      fireEvent.click(screen.getByRole('button', { name: /Ny slide/ }));
      fireEvent.click(screen.getByRole('menuitem', { name: 'To kolonner' }));
    }
    const slides = stored().slides;
    expect(slides.map((s) => s.layout)).toEqual(['blank', 'two', 'blank']);
    expect(slides[0].id).toBe('a');
    expect(screen.getByText(/^Slide 2 af 3/)).toBeTruthy();
  });

  it('adds one text box for a double press, selected, and an empty text shows its hint', () => {
    const { stored } = open(one([]));
    const button = screen.getByRole('button', { name: 'Tekstfelt' });
    fireEvent.click(button);
    fireEvent.click(button);
    expect(stored().slides[0].elements).toEqual([
      expect.objectContaining({ type: 'text', x: 560, y: 420, w: 800, h: 200, size: 40, text: '', role: 'body' }),
    ]);
    expect(screen.getByText('Klik for at skrive tekst')).toBeTruthy();
    expect(screen.getByRole('region', { name: 'Tekst' })).toBeTruthy();
  });

  it('adds shapes from the menu in front', () => {
    const { stored } = open(one([text('t', 0, 0, 100, 100)]));
    fireEvent.click(screen.getByRole('button', { name: /Figur/ }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Cirkel / ellipse' }));
    expect(stored().slides[0].elements[1]).toMatchObject({ type: 'shape', shape: 'ellipse', x: 760, y: 340, w: 400, h: 400, fill: null });
  });
});

describe('pictures', () => {
  const photo = (name: string) => new File([new Uint8Array([1])], name, { type: 'image/png' });
  const uploads = () => {
    let n = 0;
    return vi.fn(async () => `att${++n}`);
  };
  const imageText = () => deckJson([{ id: 's1', elements: [{ id: 'frame', type: 'image', x: 120, y: 280, w: 820, h: 680 }] }]);

  it('fills the empty frame with the first dropped picture and adds the second 40 px on', async () => {
    const { stored } = open(imageText(), 'deck', uploads());
    await placeImageFiles(currentImageTarget()!, [photo('a.png'), photo('b.png')]);
    expect(stored().slides[0].elements).toEqual([
      expect.objectContaining({ id: 'frame', attachment: 'att1', x: 120, y: 280 }),
      expect.objectContaining({ type: 'image', attachment: 'att2', x: 500, y: 230, w: 1000, h: 700, fit: 'contain' }),
    ]);
  });

  it('gives a chosen file to the frame double-clicked, and to a new picture from the toolbar', async () => {
    const { stored } = open(imageText(), 'deck', uploads());
    const input = document.querySelector('input[type="file"]') as HTMLInputElement;
    expect(input.accept).toBe('image/*,.heic,.heif,.tif,.tiff,.avif');
    fireEvent.doubleClick(hit('frame'));
    fireEvent.change(input, { target: { files: [photo('a.png')] } });
    await waitFor(() => expect(stored().slides[0].elements).toEqual([expect.objectContaining({ id: 'frame', attachment: 'att1' })]));
    fireEvent.click(screen.getByRole('button', { name: 'Billede' }));
    fireEvent.change(input, { target: { files: [photo('b.png')] } });
    await waitFor(() => expect(stored().slides[0].elements).toHaveLength(2));
    expect(stored().slides[0].elements[1]).toMatchObject({ attachment: 'att2', x: 460, y: 190, w: 1000, h: 700 });
  });

  it('says why a picture could not be stored and changes nothing', async () => {
    const { onChange } = open(imageText(), 'deck', async () => {
      throw new UserFacingError('Filen er for stor.');
    });
    fireEvent.click(screen.getByRole('button', { name: 'Billede' }));
    fireEvent.change(document.querySelector('input[type="file"]')!, { target: { files: [photo('a.png')] } });
    expect(await screen.findByText('Filen er for stor.')).toBeTruthy();
    expect(onChange).not.toHaveBeenCalled();
  });
});

describe('the theme', () => {
  it('is chosen from the menu, which marks the current one', () => {
    const { stored } = open(one([]));
    fireEvent.click(screen.getByRole('button', { name: /Tema: Lys/ }));
    expect(screen.getAllByRole('menuitem').map((item) => item.textContent)).toEqual(['✓ Lys', 'Mørk', 'Papir', 'Hav']);
    fireEvent.click(screen.getByRole('menuitem', { name: 'Mørk' }));
    expect(stored().theme).toBe('dark');
    expect(screen.getByRole('button', { name: /Tema: Mørk/ })).toBeTruthy();
  });
});

describe('the slide list', () => {
  const three = () => deckJson([{ id: 'a', elements: [text('ta', 0, 0, 400, 100, { text: 'Intro', role: 'title' })] }, { id: 'b', elements: [] }, { id: 'c', elements: [] }]);
  const list = () => screen.getByRole('list', { name: 'Slides' });

  it('names thumbnails by number and title and moves slides from their menu', () => {
    const { stored } = open(three());
    expect(within(list()).getByRole('button', { name: 'Slide 1: Intro' })).toBeTruthy();
    const menus = within(list()).getAllByRole('button', { name: 'Handlinger for slide' });
    fireEvent.click(menus[0]);
    expect((screen.getByRole('menuitem', { name: 'Flyt op' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('menuitem', { name: 'Flyt ned' }));
    expect(stored().slides.map((s) => s.id)).toEqual(['b', 'a', 'c']);
    expect(screen.getByText(/^Slide 2 af 3/)).toBeTruthy();
  });

  it('moves a dragged slide where it is dropped and makes it current', () => {
    const { stored } = open(three());
    const entries = within(list()).getAllByRole('listitem');
    const data = new Map<string, string>();
    const dataTransfer = {
      setData: (type: string, value: string) => data.set(type, value),
      getData: (type: string) => data.get(type) ?? '',
      get types() {
        return [...data.keys()];
      },
      effectAllowed: 'none',
      dropEffect: 'none',
    };
    fireEvent.dragStart(entries[2], { dataTransfer });
    fireEvent.dragOver(entries[0], { dataTransfer });
    expect(entries[0].className).toContain('deck-slide-drop');
    fireEvent.drop(entries[0], { dataTransfer });
    expect(stored().slides.map((s) => s.id)).toEqual(['c', 'a', 'b']);
    expect(screen.getByText(/^Slide 1 af 3/)).toBeTruthy();
  });

  it('asks before deleting a slide with cue cards, keeps the cards, and leaves one blank slide of the only one', async () => {
    const { subjectId } = await makeTree();
    const deckId = await createNote(subjectId, null, 'presentation', 'Fremlæggelse');
    await createCueCard({ deckId, slideId: 'b' }, 'Husk tallene');
    const { stored } = open(three(), deckId);
    await waitFor(() => expect(screen.getByTitle('1 talekort')).toBeTruthy());
    fireEvent.click(within(list()).getAllByRole('button', { name: 'Handlinger for slide' })[1]);
    fireEvent.click(screen.getByRole('menuitem', { name: 'Slet slide' }));
    const dialog = await screen.findByRole('dialog');
    expect(dialog.textContent).toContain('Sliden har 1 talekort. De bliver ikke slettet, men vises under “Ikke knyttet til en slide”.');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Slet slide' }));
    await waitFor(() => expect(stored().slides.map((s) => s.id)).toEqual(['a', 'c']));
    for (let i = 0; i < 2; i++) {
      fireEvent.click(within(list()).getAllByRole('button', { name: 'Handlinger for slide' })[0]);
      fireEvent.click(screen.getByRole('menuitem', { name: 'Slet slide' }));
    }
    await waitFor(() => expect(stored().slides).toHaveLength(1));
    expect(stored().slides[0]).toMatchObject({ layout: 'blank', elements: [] });
  });
});

describe('the inspector', () => {
  it('steps sizes through the presets and stores placement fields on leaving', () => {
    const { stored } = open(one([text('t', 100, 100, 400, 200, { size: 44 })]));
    drag(hit('t'), 0, 0);
    fireEvent.click(screen.getByRole('button', { name: 'Større' }));
    expect(stored().slides[0].elements[0]).toMatchObject({ size: 48 });
    fireEvent.click(screen.getByRole('button', { name: 'Mindre' }));
    fireEvent.click(screen.getByRole('button', { name: 'Mindre' }));
    expect(stored().slides[0].elements[0]).toMatchObject({ size: 36 });
    const x = screen.getByLabelText('X');
    fireEvent.change(x, { target: { value: 'abc' } });
    fireEvent.blur(x);
    expect(stored().slides[0].elements[0]).toMatchObject({ x: 0 });
    fireEvent.click(screen.getByRole('button', { name: 'Farve #D9534F' }));
    expect(stored().slides[0].elements[0]).toMatchObject({ color: '#D9534F' });
  });

  it('makes no undo step of pressing what is already on', () => {
    const { onChange } = open(one([text('t', 100, 100, 400, 200, { align: 'left' })]));
    drag(hit('t'), 0, 0);
    fireEvent.click(screen.getByRole('button', { name: 'Venstrestil' }));
    fireEvent.click(screen.getByRole('button', { name: 'Temaets farve' }));
    expect(onChange).not.toHaveBeenCalled();
    expect(undoButton().disabled).toBe(true);
  });

  it('describes the deck with nothing selected and names shortcuts with Ctrl and Delete', () => {
    open(deckJson([{ id: 'a', elements: [text('t', 0, 0, 400, 100)] }, { id: 'b', elements: [] }], 'ocean'));
    expect(screen.getByText('2 slides · tema “Hav”.')).toBeTruthy();
    drag(hit('t'), 0, 0);
    expect(screen.getByRole('button', { name: 'Dublér (Ctrl+D)' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Slet (Delete)' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Fortryd' }).title).toBe('Fortryd (Ctrl+Z)');
  });
});

describe('the inspector keeps what is typed', () => {
  it('stores a chart title typed in the inspector when another element is pressed', () => {
    const chart = { id: 'c', type: 'chart', x: 0, y: 0, w: 800, h: 450, chart: 'column', title: 'Før', data: { categories: ['A'], series: [{ name: 'S', values: [1] }] } };
    const { stored } = open(one([chart, text('t', 1000, 600, 400, 200)]));
    drag(hit('c'), 0, 0);
    const title = screen.getByRole('textbox', { name: 'Diagramtitel' });
    title.focus();
    fireEvent.change(title, { target: { value: 'Efter' } });
    drag(hit('t'), 0, 0);
    expect(stored().slides[0].elements[0]).toMatchObject({ title: 'Efter' });
    expect(screen.getByRole('region', { name: 'Tekst' })).toBeTruthy();
  });
});

describe('the text check', () => {
  it('finds slide texts by their slide, shows one by selecting it, and a fix is one step', async () => {
    const { stored } = open(deckJson([{ id: 'a', elements: [] }, { id: 'b', elements: [text('t', 0, 0, 800, 200, { text: 'Vi ses idag' })] }]));
    fireEvent.click(screen.getByRole('button', { name: 'Tjek teksten for fejl' }));
    const panel = screen.getByRole('region', { name: 'Tjek' });
    await waitFor(() => expect(panel.textContent).toContain('Slide 2'));
    fireEvent.click(within(panel).getByTitle('Vis i teksten'));
    expect(screen.getByText(/^Slide 2 af 2/)).toBeTruthy();
    expect(document.querySelectorAll('.deck-handle')).toHaveLength(8);
    fireEvent.click(within(panel).getByRole('button', { name: 'Ret' }));
    expect(stored().slides[1].elements[0]).toMatchObject({ text: 'Vi ses i dag' });
    fireEvent.click(undoButton());
    expect(stored().slides[1].elements[0]).toMatchObject({ text: 'Vi ses idag' });
  });
});

describe('charts from sheets', () => {
  const sheetJson = JSON.stringify({
    rows: [['', 'Salg'], ['Jan', '3'], ['Feb', '=A1']],
    charts: [{ id: 'c1', range: 'A1:B3', title: 'Salg i år', type: 'line' }],
  });

  it('inserts a copy of a sheet chart with its source, and refreshing after the sheet is gone leaves it unchanged', async () => {
    const { subjectId } = await makeTree();
    const sheet = await createNote(subjectId, null, 'sheet', 'Regnskab');
    await saveNoteContent(sheet, sheetJson, '');
    const { stored } = open(one([]));
    fireEvent.click(screen.getByRole('button', { name: 'Diagram' }));
    fireEvent.click(await screen.findByRole('button', { name: /Salg i år · A1:B3/ }));
    const chart = stored().slides[0].elements[0];
    expect(chart).toMatchObject({ type: 'chart', chart: 'line', title: 'Salg i år', source: { noteId: sheet, range: 'A1:B3' } });
    expect(chart.type === 'chart' && chart.data.categories).toEqual(['Jan', 'Feb']);
    await saveNoteContent(sheet, sheetJson.replace('"3"', '"30"'), '');
    fireEvent.click(screen.getByRole('button', { name: 'Opdatér fra arket (A1:B3)' }));
    expect(await screen.findByText('Diagrammet er opdateret fra arket')).toBeTruthy();
    expect(stored().slides[0].elements[0]).toMatchObject({
      chart: 'line', title: 'Salg i år', x: chart.x, y: chart.y,
      data: { categories: ['Jan', 'Feb'], series: [{ name: 'Salg', values: [30, 0] }] },
    });
    await deleteNote(sheet);
    const before = stored();
    fireEvent.click(screen.getByRole('button', { name: 'Opdatér fra arket (A1:B3)' }));
    expect(await screen.findByText('Arket findes ikke længere.')).toBeTruthy();
    expect(stored()).toEqual(before);
  });

  it('offers the empty chart when there are no sheets', async () => {
    await makeTree();
    const { stored } = open(one([]));
    fireEvent.click(screen.getByRole('button', { name: 'Diagram' }));
    expect(await screen.findByText('Du har ingen ark endnu. Lav et ark med et diagram, eller start med et tomt diagram.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Tomt diagram (skriv tallene selv)' }));
    expect(stored().slides[0].elements[0]).toMatchObject({
      type: 'chart', chart: 'column', title: '', source: null,
      data: { categories: ['A', 'B', 'C'], series: [{ name: 'Serie 1', values: [3, 5, 2] }] },
    });
  });
});

describe('the cue card pane', () => {
  it('holds the current slide\'s cards numbered after the earlier slides\' ones, and adds one there', async () => {
    const { subjectId } = await makeTree();
    const deckId = await createNote(subjectId, null, 'presentation', 'Fremlæggelse');
    await createCueCard({ deckId, slideId: 'a' }, 'Goddag');
    await createCueCard({ deckId, slideId: 'a' }, 'Emnet');
    await createCueCard({ deckId, slideId: 'b' }, 'Tal');
    open(deckJson([{ id: 'a', elements: [] }, { id: 'b', elements: [text('t', 0, 0, 400, 100, { text: 'Data', role: 'title' })] }]), deckId);
    const pane = () => screen.getByRole('region', { name: 'Talekort' });
    await waitFor(() => expect(within(pane()).getAllByTestId('cue-card')).toHaveLength(2));
    fireEvent.click(within(screen.getByRole('list', { name: 'Slides' })).getByRole('button', { name: 'Slide 2: Data' }));
    expect(within(pane()).getByRole('heading').textContent).toBe('Talekort til slide 2 · Data');
    await waitFor(() => expect(within(pane()).getAllByTestId('cue-card')).toHaveLength(1));
    expect(within(pane()).getByTitle('Kortnummer').textContent).toBe('3');
    expect((within(pane()).getByRole('textbox', { name: 'Talekort' }) as HTMLTextAreaElement).value).toBe('Tal');
    fireEvent.click(within(pane()).getByRole('button', { name: 'Tilføj talekort' }));
    await waitFor(() => expect(within(pane()).getAllByTestId('cue-card')).toHaveLength(2));
    await waitFor(() => expect(screen.getAllByTitle('2 talekort')).toHaveLength(2));
  });


  // A new presentation's slide gets a new id at every reading until the deck is stored.
  it('stores a new presentation before its first card, so the card keeps its slide after reopening', async () => {
    const { subjectId } = await makeTree();
    const deckId = await createNote(subjectId, null, 'presentation', 'Fremlæggelse');
    const { onChange, stored } = open('', deckId);
    const pane = () => screen.getByRole('region', { name: 'Talekort' });
    fireEvent.click(within(pane()).getByRole('button', { name: 'Tilføj talekort' }));
    await waitFor(() => expect(within(pane()).getAllByTestId('cue-card')).toHaveLength(1));
    expect(onChange).toHaveBeenCalledTimes(1);
    const [card] = await listDeckCards(deckId);
    expect(card.slide_id).toBe(stored().slides[0].id);
  });

  it('shows a card with the words typed into it after going to another slide and back', async () => {
    const { subjectId } = await makeTree();
    const deckId = await createNote(subjectId, null, 'presentation', 'Fremlæggelse');
    await createCueCard({ deckId, slideId: 'a' }, 'Før');
    open(deckJson([{ id: 'a', elements: [] }, { id: 'b', elements: [] }]), deckId);
    const card = () => screen.getByRole('textbox', { name: 'Talekort' }) as HTMLTextAreaElement;
    await waitFor(() => expect(card().value).toBe('Før'));
    fireEvent.change(card(), { target: { value: 'Efter' } });
    fireEvent.blur(card());
    const thumbs = within(screen.getByRole('list', { name: 'Slides' }));
    // The editor's cards reload once the saved text is published; each try goes away and back again.
    const awayAndBack = () => {
      fireEvent.click(thumbs.getByRole('button', { name: 'Slide 2' }));
      fireEvent.click(thumbs.getByRole('button', { name: 'Slide 1' }));
    };
    awayAndBack();
    for (let tries = 0; card().value !== 'Efter' && tries < 100; tries++) {
      await new Promise((resolve) => setTimeout(resolve, 20));
      awayAndBack();
    }
    expect(card().value).toBe('Efter');
  });

  it('shows a failed read of the cards with its reason and reads them again on "Prøv igen"', async () => {
    const { subjectId } = await makeTree();
    const deckId = await createNote(subjectId, null, 'presentation', 'Fremlæggelse');
    await createCueCard({ deckId, slideId: 'a' }, 'Goddag');
    const repair = await damageTableForTesting('cue_card');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    open(deckJson([{ id: 'a', elements: [] }]), deckId);
    const pane = () => screen.getByRole('region', { name: 'Talekort' });
    const alert = await within(pane()).findByRole('alert');
    expect(within(alert).getByText('Talekortene kunne ikke indlæses')).toBeTruthy();
    expect(within(pane()).queryByRole('button', { name: 'Tilføj talekort' })).toBeNull();
    repair();
    fireEvent.click(within(alert).getByRole('button', { name: 'Prøv igen' }));
    await waitFor(() => expect(within(pane()).getAllByTestId('cue-card')).toHaveLength(1));
  });

  it('stays closed after a reload when it was closed', () => {
    open(one([]));
    expect(screen.getByRole('region', { name: 'Talekort' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Talekort' }));
    expect(window.localStorage.getItem(CARDS_OPEN_KEY)).toBe('0');
    cleanup();
    open(one([]));
    expect(screen.queryByRole('region', { name: 'Talekort' })).toBeNull();
  });
});


describe('export', () => {
  // The host's save: answers where the dialog put the file, or fails as the host may.
  function stubSave(save: (headers: Record<string, string>) => string) {
    const host = testSaveHost(save);
    window.__TAVRUN_IPC__ = {
      invoke: async (cmd, body, headers) => {
        if (cmd === 'plugin:path|resolve_directory') return '/home/anna';
        if (!host.commands[cmd]) throw new Error(`unexpected ${cmd}`);
        return host.commands[cmd](body, headers);
      },
      listen: () => 0,
      unlisten: () => {},
      channel: () => 0,
    };
    return host.saved;
  }
  afterEach(() => {
    delete window.__TAVRUN_IPC__;
  });

  // Writing the file loads its writer first: under a loaded machine that takes seconds.
  const WRITTEN = { timeout: 20_000 };
  const choose = async (label: string) => {
    fireEvent.click(screen.getByRole('button', { name: 'Eksportér' }));
    fireEvent.click(await screen.findByRole('menuitem', { name: label }));
  };

  it('saves the deck as PowerPoint with its cards as notes and says where', async () => {
    const { subjectId } = await makeTree();
    const deckId = await createNote(subjectId, null, 'presentation', 'Fremlæggelse');
    await createCueCard({ deckId, slideId: 's1' }, 'Husk tavlen');
    const saved = stubSave(() => '/home/anna/Fremlæggelse.pptx');
    open(one([text('t', 100, 100, 400, 200)]), deckId);
    await choose('PowerPoint (.pptx)');
    expect(await screen.findByText('PowerPoint-fil gemt i ~/Fremlæggelse.pptx', {}, WRITTEN)).toBeTruthy();
    expect(saved).toHaveLength(1);
    expect(saved[0].headers).toEqual({ 'x-name': encodeURIComponent('Fremlæggelse.pptx'), 'x-ext': 'pptx', 'x-label': 'PowerPoint' });
    const { default: JSZip } = await import('jszip');
    const notes = await (await JSZip.loadAsync(saved[0].body)).file('ppt/notesSlides/notesSlide1.xml')!.async('string');
    expect(notes).toContain('<a:t>Husk tavlen</a:t>');
    expect((screen.getByRole('button', { name: 'Eksportér' }) as HTMLButtonElement).disabled).toBe(false);
  }, 60_000);

  it('saves a PDF, and a failure without words of its own says the export failed', async () => {
    stubSave(() => '/tmp/Fremlæggelse.pdf');
    open(one([]));
    await choose('PDF (.pdf)');
    expect(await screen.findByText('PDF gemt i /tmp/Fremlæggelse.pdf', {}, WRITTEN)).toBeTruthy();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    stubSave(() => {
      throw new Error('disk on fire');
    });
    await choose('PDF (.pdf)');
    expect(await screen.findByText('Eksporten mislykkedes', {}, WRITTEN)).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Eksportér' }) as HTMLButtonElement).disabled).toBe(false);
  }, 60_000);
});

describe('presenting', () => {
  const three = () =>
    deckJson([1, 2, 3].map((n) => ({ id: `s${n}`, elements: [text(`t${n}`, 100, 100, 400, 200, { text: `Punkt ${n}` })] })));
  const present = async (label: string) => {
    fireEvent.click(screen.getByRole('button', { name: 'Præsentér' }));
    fireEvent.click(await screen.findByRole('menuitem', { name: label }));
    return screen.getByRole('dialog', { name: 'Præsentation' });
  };
  const status = () => document.querySelector('.deck-status')!.textContent!;
  const key = (name: string) => fireEvent.keyDown(document.activeElement ?? document.body, { key: name });

  it('starts on the current slide and leaves the editor on the slide shown last', async () => {
    open(three());
    fireEvent.click(screen.getAllByRole('button', { name: /^Slide 2/ })[0]);
    const layer = await present('Præsentér');
    expect(within(layer).getByText('2 / 3')).toBeTruthy();
    key('ArrowRight');
    key('Escape');
    expect(screen.queryByRole('dialog', { name: 'Præsentation' })).toBeNull();
    expect(status()).toMatch(/^Slide 3 af 3 /);
  });

  it('gives the focus to the slide shown last, where the keys go on', async () => {
    open(three());
    await present('Præsentér');
    key('End');
    key('Escape');
    expect(document.activeElement).toBe(screen.getAllByRole('button', { name: /^Slide 3/ })[0]);
    key('ArrowUp');
    expect(status()).toMatch(/^Slide 2 af 3 /);
  });

  it('closes a menu left open when presenting starts, so it hears none of the presenter’s keys', async () => {
    open(three());
    // Opened with the keyboard, a menu stays open as the focus moves on.
    fireEvent.click(screen.getByRole('button', { name: 'Eksportér' }));
    const layer = await present('Præsentér');
    expect(screen.queryByRole('menu')).toBeNull();
    key('ArrowDown');
    expect(document.activeElement).toBe(layer);
    expect(within(layer).getByText('2 / 3')).toBeTruthy();
  });

  it('with the cue cards shows the slide’s cards, also as their texts change', async () => {
    const { subjectId } = await makeTree();
    const deckId = await createNote(subjectId, null, 'presentation', 'Fremlæggelse');
    const card = await createCueCard({ deckId, slideId: 's1' }, 'Husk tavlen');
    open(three(), deckId);
    const layer = await present('Præsentér med talekort');
    expect(await within(layer).findByText('Husk tavlen')).toBeTruthy();
    await saveCueCardContent(card, 'Husk tavlen og kridtet');
    expect(await within(layer).findByText('Husk tavlen og kridtet')).toBeTruthy();
  });
});
