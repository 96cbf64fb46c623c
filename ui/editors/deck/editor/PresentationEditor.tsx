// The presentation editor: the slide list, the canvas and the inspector over
// one deck. Every change goes through the history here (a step, or a gesture
// opened, updated live and closed) and is reported whole to the note page,
// which saves it.

import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useAttachmentUrls } from '../../../attachments/useAttachmentUrls';
import { chooseInHostDialog, choosesInHostDialog } from '../../../attachments/chooseFiles';
import { IMAGE_ACCEPT, IMAGE_DIALOG_FILTER, isImageFile } from '../../../attachments/imageFiles';
import type { ImageDropTarget } from '../../../attachments/imageDropTargets';
import { useImageDropTarget } from '../../../attachments/useImageDropTarget';
import type { PickedFile } from '../../../data/attachments';
import { UserFacingError } from '../../../data/failures';
import { listDeckCards } from '../../../data/cueCards';
import { getNote } from '../../../data/notes';
import { useLiveQuery } from '../../../data/useLiveQuery';
import { savedWhere } from '../../../export/saveBytes';
import { flushAllAutosaves } from '../../../shell/autosave';
import { useDialogs } from '../../../shell/kit/dialogs';
import { LoadError } from '../../../shell/kit/LoadError';
import { useToast } from '../../../shell/kit/toast';
import { useAction } from '../../../shell/kit/useAction';
import { modifierPrefix } from '../../../shell/shortcuts';
import { CheckPanel } from '../../check/CheckPanel';
import type { Dictionary } from '../../check/dictionary';
import { applyFix, type ShownFinding } from '../../check/findings';
import { checkFields } from '../../check/textCheck';
import { useCheckOn } from '../../check/useCheckOn';
import type { EditorProps } from '../../editorProps';
import { chartDataFromRange } from '../../sheet/charts/chartData';
import { computeSheet } from '../../sheet/computeSheet';
import { parseSheet } from '../../sheet/sheetContent';
import { imageIds, parseDeck, serializeDeck, slideTitle } from '../model/deckContent';
import type { Box, Deck, LayoutId, ShapeKind, Slide, ThemeId } from '../model/deckFormat';
import { newSlide } from '../model/deckFormat';
import { committed, type DeckHistory, EMPTY_HISTORY, gestureBegun, gestureEnded, stepped } from '../model/deckHistory';
import { editorCommand } from '../model/editorKeys';
import {
  duplicatedElement,
  EMPTY_CHART_DATA,
  newChart,
  newImage,
  newShape,
  newTextBox,
  restacked,
  withDroppedImage,
  withElement,
  withoutElement,
} from '../model/newElements';
import { deleteSlide, duplicateSlide, type ElementPatch, moveSlide, patchElement } from '../model/slideOps';
import { Presenter } from '../presenter/Presenter';
import { useWidth } from '../useWidth';
import { CueCardList } from '../cards/CueCardList';
import { type DeckFormat, exportDeck } from '../files/exportDeck';
import { ChartPicker, type PickedChart } from './ChartPicker';
import { DeckToolbar, type ToolbarActions } from './DeckToolbar';
import { Inspector, type InspectorActions } from './Inspector';
import { createPressGuard } from './pressGuard';
import { type CanvasGestures, SlideCanvas } from './SlideCanvas';
import { type SlideAction, SlideList, type SlideListActions } from './SlideList';
import './deckEditor.css';

export const CARDS_OPEN_KEY = 'tavrun.deck.cardsOpen';
const NARROW = 960;
const UNMEASURED_CANVAS = 800;

function readCardsOpen(): boolean {
  try {
    return window.localStorage.getItem(CARDS_OPEN_KEY) !== '0';
  } catch {
    return true;
  }
}

function storeCardsOpen(open: boolean) {
  try {
    window.localStorage.setItem(CARDS_OPEN_KEY, open ? '1' : '0');
  } catch {
    // Storage refused: the pane still opens and closes for this window.
  }
}

/** Keys typed into these belong to them, not to the editor. */
function isTyping(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  if (target.closest('input, textarea, select, [role="listbox"], [role="dialog"], [role="menu"]')) return true;
  return false;
}

interface Doc {
  deck: Deck;
  history: DeckHistory;
}

const slideAt = (deck: Deck, index: number): Slide => deck.slides[Math.min(Math.max(0, index), deck.slides.length - 1)];

export default function PresentationEditor({ itemId, title: noteTitle, initialJson, onChange, onUploadImage }: EditorProps) {
  const dialogs = useDialogs();
  const toast = useToast();
  const action = useAction();
  const [doc, setDocState] = useState<Doc>(() => ({ deck: parseDeck(initialJson), history: EMPTY_HISTORY }));
  const docRef = useRef(doc);
  const [current, setCurrentState] = useState(0);
  const currentRef = useRef(0);
  const [selectedId, setSelectedIdState] = useState<string | null>(null);
  const selectedRef = useRef<string | null>(null);
  const [editingId, setEditingIdState] = useState<string | null>(null);
  const editingRef = useRef<string | null>(null);
  const [cardsOpen, setCardsOpen] = useState(readCardsOpen);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [exporting, setExporting] = useState(false);
  // Presenting, and whether with the cue cards.
  const [presenting, setPresenting] = useState<{ withCards: boolean } | null>(null);
  const [checkOn, setCheckOn] = useCheckOn();
  const fileInput = useRef<HTMLInputElement>(null);
  // The image element the chooser was opened for; null adds a new picture.
  const chooserFor = useRef<string | null>(null);
  const guard = useMemo(() => createPressGuard(), []);
  const latest = useRef({ onChange, onUploadImage });
  latest.current = { onChange, onUploadImage };
  const prefix = modifierPrefix();

  const [rootRef, rootWidth] = useWidth(NARROW + 1);
  const [canvasRef, canvasWidth] = useWidth(UNMEASURED_CANVAS);
  const narrow = rootWidth < NARROW;

  const { deck, history } = doc;
  const index = Math.min(current, deck.slides.length - 1);
  const slide = deck.slides[index];

  const setDoc = (next: Doc) => {
    docRef.current = next;
    setDocState(next);
  };
  const setCurrent = (next: number) => {
    currentRef.current = next;
    setCurrentState(next);
  };
  const setSelected = (id: string | null) => {
    selectedRef.current = id;
    setSelectedIdState(id);
  };
  const setEditing = (id: string | null) => {
    editingRef.current = id;
    setEditingIdState(id);
  };
  // What the note holds now, as this editor last wrote it.
  const storedJson = useRef(initialJson ?? '');
  const report = (next: Deck) => {
    const written = serializeDeck(next);
    storedJson.current = written.json;
    latest.current.onChange(written);
  };
  // A deck not stored yet (a new presentation) reads with new slide ids each
  // time: it is stored before a card is tied to one of its slides, or the
  // card would point at a slide that never comes back.
  const storeBeforeCard = async () => {
    const { deck: shown } = docRef.current;
    if (serializeDeck(shown).json !== storedJson.current) report(shown);
    await flushAllAutosaves();
  };

  // The history's four moves; each reports the deck it leaves.
  const commit = (next: Deck) => {
    const { deck: before, history: past } = docRef.current;
    if (next === before) return;
    setDoc({ deck: next, history: committed(past, before) });
    report(next);
  };
  const begin = () => setDoc({ ...docRef.current, history: gestureBegun(docRef.current.history, docRef.current.deck) });
  const live = (next: Deck) => {
    if (next === docRef.current.deck) return;
    setDoc({ ...docRef.current, deck: next });
    report(next);
  };
  const end = () => setDoc({ ...docRef.current, history: gestureEnded(docRef.current.history, docRef.current.deck) });
  const step = (direction: 'undo' | 'redo') => {
    const { deck: now, history: past } = docRef.current;
    const result = stepped(past, now, direction);
    if (!result) return;
    setDoc(result);
    setSelected(null);
    setEditing(null);
    report(result.deck);
  };

  // The index follows a deck that got fewer slides.
  useEffect(() => {
    if (currentRef.current > deck.slides.length - 1) setCurrent(deck.slides.length - 1);
  }, [deck.slides.length]);

  const currentSlide = () => slideAt(docRef.current.deck, currentRef.current);
  const replaceSlide = (next: Slide) => {
    const now = docRef.current.deck;
    return { ...now, slides: now.slides.map((s) => (s.id === next.id ? next : s)) };
  };
  const addElement = (make: (slide: Slide) => Slide['elements'][number]) => {
    const target = currentSlide();
    const element = make(target);
    setEditing(null);
    commit(replaceSlide(withElement(target, element)));
    setSelected(element.id);
  };
  const patchSelected = (patch: ElementPatch) => {
    const id = selectedRef.current;
    const element = currentSlide().elements.find((e) => e.id === id);
    if (!id || !element) return;
    // Pressing the toggle that is already on is no step to undo.
    const fields = element as unknown as Record<string, unknown>;
    if (Object.entries(patch).every(([name, value]) => fields[name] === value)) return;
    commit(patchElement(docRef.current.deck, currentSlide().id, id, patch));
  };

  const images = useAttachmentUrls(useMemo(() => imageIds(deck), [deck]));
  const { data: subjectId } = useLiveQuery(async () => (await getNote(itemId))?.subject_id ?? null, [itemId], { live: false });
  // Their texts too: the presenter shows them, and the card pane mounts its cards with them.
  const {
    data: cards,
    error: cardsError,
    reload: reloadCards,
  } = useLiveQuery(() => listDeckCards(itemId), [itemId], { tables: ['cue_card', 'cue_card.content'] });
  const cardCounts = useMemo(() => {
    const counts: Record<string, number> = {};
    for (const card of cards ?? []) if (card.slide_id) counts[card.slide_id] = (counts[card.slide_id] ?? 0) + 1;
    return counts;
  }, [cards]);
  const cardCountsRef = useRef(cardCounts);
  cardCountsRef.current = cardCounts;

  // Pictures: stored through the page, then put into the chosen frame, the slide's empty frame or a new element.
  const upload = async (file: PickedFile): Promise<string> => {
    const store = latest.current.onUploadImage;
    if (!store) throw new UserFacingError('Billeder kan ikke gemmes her.');
    return store(file);
  };
  const placeDropped = (attachment: string) => {
    const target = currentSlide();
    const placed = withDroppedImage(target, attachment);
    commit(replaceSlide(placed.slide));
    setSelected(placed.elementId);
  };
  const placeChosen = action(async (file: PickedFile) => {
    const id = await upload(file);
    placeChosenId(id);
  });
  const placeChosenId = (id: string) => {
    const frame = chooserFor.current;
    chooserFor.current = null;
    const target = currentSlide();
    if (frame && target.elements.some((e) => e.id === frame && e.type === 'image')) {
      commit(patchElement(docRef.current.deck, target.id, frame, { attachment: id }));
      setSelected(frame);
    } else {
      const element = newImage(id);
      commit(replaceSlide(withElement(target, element)));
      setSelected(element.id);
    }
  };
  const openChooser = (forElement: string | null) =>
    guard.run('choose-image', async () => {
      chooserFor.current = forElement;
      if (!choosesInHostDialog()) {
        fileInput.current?.click();
        return;
      }
      const chosen = await action(chooseInHostDialog)(IMAGE_DIALOG_FILTER);
      const file = chosen?.find(isImageFile);
      if (file) await placeChosen(file);
      else chooserFor.current = null;
    });

  const uploadFailed = action(async (file: PickedFile) => upload(file));
  const dropTarget: ImageDropTarget = {
    upload: async (file) => {
      const id = await uploadFailed(file);
      if (id === undefined) throw new Error('upload failed');
      return id;
    },
    place: (attachment) => placeDropped(attachment),
  };
  useImageDropTarget(onUploadImage ? dropTarget : null);

  const refreshChart = action(async () => {
    const id = selectedRef.current;
    const element = currentSlide().elements.find((e) => e.id === id);
    if (!element || element.type !== 'chart' || !element.source) return;
    const source = await getNote(element.source.noteId);
    if (!source) throw new UserFacingError('Arket findes ikke længere.');
    const data = chartDataFromRange(computeSheet(parseSheet(source.content_json).rows), element.source.range, element.chart);
    if (!data) throw new UserFacingError('Området i arket kunne ikke læses.');
    const slideId = docRef.current.deck.slides.find((s) => s.elements.some((e) => e.id === element.id))?.id;
    if (!slideId) return;
    commit(patchElement(docRef.current.deck, slideId, element.id, { data }));
    toast('Diagrammet er opdateret fra arket');
  });

  const removeSlide = async (at: number) => {
    const target = docRef.current.deck.slides[at];
    if (!target) return;
    const count = cardCountsRef.current[target.id] ?? 0;
    if (count > 0) {
      const sure = await dialogs.confirm({
        title: 'Slet slide?',
        body: `Sliden har ${count} talekort. De bliver ikke slettet, men vises under “Ikke knyttet til en slide”.`,
        confirmLabel: 'Slet slide',
        danger: true,
      });
      if (!sure) return;
    }
    const now = docRef.current.deck;
    const at2 = now.slides.findIndex((s) => s.id === target.id);
    if (at2 < 0) return;
    commit(deleteSlide(now, at2));
    setSelected(null);
    setEditing(null);
    setCurrent(Math.max(0, Math.min(currentRef.current, now.slides.length - 2)));
  };

  const slideActions: SlideListActions = useMemo(
    () => ({
      pick: (at) => {
        setCurrent(at);
        setSelected(null);
        setEditing(null);
      },
      act: (at, what: SlideAction) => {
        const now = docRef.current.deck;
        if (what === 'duplicate') {
          commit(duplicateSlide(now, at));
          setCurrent(at + 1);
        } else if (what === 'up' || what === 'down') {
          const to = what === 'up' ? at - 1 : at + 1;
          commit(moveSlide(now, at, to));
          // The slide shown stays the one shown.
          if (currentRef.current === at) setCurrent(to);
          else if (currentRef.current === to) setCurrent(at);
        } else {
          void removeSlide(at);
        }
        setSelected(null);
      },
      move: (from, to) => {
        commit(moveSlide(docRef.current.deck, from, to));
        setCurrent(to);
        setSelected(null);
      },
    }),
    // Every action reads the current state through refs.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [],
  );

  const gestures: CanvasGestures = {
    select: (id) => {
      if (editingRef.current && editingRef.current !== id) stopEdit();
      setSelected(id);
    },
    begin,
    live: (id, box: Box) => live(patchElement(docRef.current.deck, currentSlide().id, id, box)),
    end,
    startEdit: (id) => {
      const element = currentSlide().elements.find((e) => e.id === id);
      if (!element || element.type !== 'text') return;
      begin();
      setSelected(id);
      setEditing(id);
    },
    editText: (id, text) => live(patchElement(docRef.current.deck, currentSlide().id, id, { text })),
    stopEdit: () => stopEdit(),
    chooseImage: (id) => void openChooser(id),
  };
  function stopEdit() {
    if (!editingRef.current) return;
    setEditing(null);
    end();
  }

  const duplicateSelected = () => {
    const element = currentSlide().elements.find((e) => e.id === selectedRef.current);
    if (!element) return;
    const copy = duplicatedElement(element);
    commit(replaceSlide(withElement(currentSlide(), copy)));
    setSelected(copy.id);
  };
  const removeSelected = () => {
    const id = selectedRef.current;
    if (!id) return;
    setEditing(null);
    commit(replaceSlide(withoutElement(currentSlide(), id)));
    setSelected(null);
  };

  const toolbar: ToolbarActions = {
    newSlide: (layout: LayoutId) =>
      guard.run('new-slide', () => {
        const now = docRef.current.deck;
        const at = Math.min(currentRef.current, now.slides.length - 1) + 1;
        const slides = [...now.slides];
        slides.splice(at, 0, newSlide(layout));
        commit({ ...now, slides });
        setCurrent(at);
        setSelected(null);
        setEditing(null);
      }),
    addText: () => guard.run('add-text', () => addElement(newTextBox)),
    addImage: () => void openChooser(null),
    openChartPicker: () => setPickerOpen(true),
    addShape: (shape: ShapeKind) => guard.run('add-shape', () => addElement(() => newShape(shape))),
    toggleCheck: () => setCheckOn(!checkOn),
    setTheme: (theme: ThemeId) => commit({ ...docRef.current.deck, theme }),
    undo: () => step('undo'),
    redo: () => step('redo'),
    toggleCards: () => {
      setCardsOpen(!cardsOpen);
      storeCardsOpen(!cardsOpen);
    },
    exportAs: (format: DeckFormat) => void exportAs(format),
    present: (withCards: boolean) => {
      setEditing(null);
      setPresenting({ withCards });
    },
  };
  // The layer that held the focus is gone: the slide shown last takes it, so
  // the keyboard goes on from the slide, not from the top of the page.
  const focusShownSlide = useRef(false);
  const endPresenting = (shownLast: number) => {
    setPresenting(null);
    setCurrent(shownLast);
    setSelected(null);
    focusShownSlide.current = true;
  };
  useEffect(() => {
    if (presenting || !focusShownSlide.current) return;
    focusShownSlide.current = false;
    rootRef.current?.querySelector<HTMLElement>('.deck-slide-thumb[aria-current="true"]')?.focus();
  }, [presenting, rootRef]);

  const exportAs = action(
    async (format: DeckFormat) => {
      setExporting(true);
      try {
        // The cards' newest words count: pending card texts are written, then read back.
        await flushAllAutosaves();
        const saved = await exportDeck(docRef.current.deck, noteTitle, format, await listDeckCards(itemId));
        if (saved !== null) toast(`${format === 'pdf' ? 'PDF' : 'PowerPoint-fil'} gemt ${await savedWhere(saved)}`);
      } finally {
        setExporting(false);
      }
    },
    undefined,
    'Eksporten mislykkedes',
  );

  const inspector: InspectorActions = {
    patch: patchSelected,
    front: () => selectedRef.current && commit(replaceSlide(restacked(currentSlide(), selectedRef.current, 'front'))),
    back: () => selectedRef.current && commit(replaceSlide(restacked(currentSlide(), selectedRef.current, 'back'))),
    duplicate: duplicateSelected,
    remove: removeSelected,
    chooseImage: () => void openChooser(selectedRef.current),
    refreshChart: () => void refreshChart(),
  };

  const pickChart = (picked: PickedChart) =>
    guard.run('add-chart', () => {
      setPickerOpen(false);
      addElement((target) => newChart(target, picked.chart, picked.title, picked.data, picked.source));
    });

  // The editor's keys, while focus is not in a field.
  const keysRef = useRef<(event: KeyboardEvent) => void>(() => undefined);
  keysRef.current = (event: KeyboardEvent) => {
    if (event.defaultPrevented || isTyping(event.target) || editingRef.current || presenting) return;
    const command = editorCommand(event, selectedRef.current !== null);
    if (!command) return;
    event.preventDefault();
    switch (command.kind) {
      case 'undo':
      case 'redo':
        step(command.kind);
        break;
      case 'duplicate':
        duplicateSelected();
        break;
      case 'slide': {
        const next = currentRef.current + command.step;
        if (next >= 0 && next < docRef.current.deck.slides.length) setCurrent(next);
        break;
      }
      case 'delete':
        removeSelected();
        break;
      case 'deselect':
        setSelected(null);
        break;
      case 'edit':
        gestures.startEdit(selectedRef.current!);
        break;
      case 'nudge': {
        const element = currentSlide().elements.find((e) => e.id === selectedRef.current);
        if (element) patchSelected({ x: element.x + command.dx, y: element.y + command.dy });
        break;
      }
    }
  };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => keysRef.current(event);
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  // The text check over every text with text, and what its findings do.
  const checkListeners = useRef(new Set<() => void>());
  useEffect(() => checkListeners.current.forEach((listener) => listener()), [deck]);
  const findChecks = useCallback(
    (dictionary: Dictionary | null) =>
      checkFields(
        docRef.current.deck.slides.flatMap((s, at) =>
          s.elements
            .filter((e) => e.type === 'text' && e.text.trim() !== '')
            .map((e) => ({ id: `${at}:${e.id}`, where: `Slide ${at + 1}`, text: e.type === 'text' ? e.text : '' })),
        ),
        dictionary,
      ),
    [],
  );
  const subscribeChecks = useCallback((listener: () => void) => {
    checkListeners.current.add(listener);
    return () => checkListeners.current.delete(listener);
  }, []);
  // A finding's field id is "slide index:element id".
  const fieldOf = (finding: ShownFinding) => {
    const field = finding.id.split('|')[0];
    const colon = field.indexOf(':');
    if (colon < 0) return null;
    return { at: Number(field.slice(0, colon)), elementId: field.slice(colon + 1) };
  };
  const showFinding = (finding: ShownFinding) => {
    const place = fieldOf(finding);
    if (!place) return;
    setCurrent(place.at);
    setSelected(place.elementId);
  };
  const applyFinding = (finding: ShownFinding, replacement: string) => {
    const place = fieldOf(finding);
    if (!place) return;
    const target = docRef.current.deck.slides[place.at];
    const element = target?.elements.find((e) => e.id === place.elementId);
    if (!element || element.type !== 'text') return;
    commit(patchElement(docRef.current.deck, target.id, element.id, { text: applyFix(element.text, finding, replacement) }));
  };

  const selected = slide.elements.find((e) => e.id === selectedId) ?? null;
  const slideCards = useMemo(() => (cards ?? []).filter((card) => card.slide_id === slide.id), [cards, slide.id]);
  const title = slideTitle(slide);

  return (
    <div className={`deck-editor${narrow ? ' deck-editor-narrow' : ''}`} ref={rootRef}>
      <DeckToolbar
        prefix={prefix}
        theme={deck.theme}
        canUndo={history.past.length > 0}
        canRedo={history.future.length > 0}
        checkOn={checkOn}
        cardsOpen={cardsOpen}
        exporting={exporting}
        on={toolbar}
      />
      {checkOn && (
        <CheckPanel find={findChecks} subscribe={subscribeChecks} onShow={showFinding} onApply={applyFinding} onClose={() => setCheckOn(false)} />
      )}
      <div className="deck-body">
        <SlideList
          slides={deck.slides}
          theme={deck.theme}
          images={images}
          current={index}
          cardCounts={cardCounts}
          on={slideActions}
          horizontal={narrow}
        />
        <div className="deck-main">
          <div className="deck-canvas-column" ref={canvasRef}>
            <SlideCanvas
              slide={slide}
              theme={deck.theme}
              width={canvasWidth}
              images={images}
              selectedId={selectedId}
              editingId={editingId}
              on={gestures}
            />
          </div>
          <p className="deck-status">
            Slide {index + 1} af {deck.slides.length} · Dobbeltklik for at redigere tekst · {prefix}D dublerer · piletaster flytter
          </p>
          {cardsOpen && (
            <section className="deck-cards" aria-label="Talekort">
              <h3>
                Talekort til slide {index + 1}
                {title ? ` · ${title}` : ''}
              </h3>
              {cardsError && !cards ? (
                <LoadError title="Talekortene kunne ikke indlæses" error={cardsError} onRetry={reloadCards} compact />
              ) : (
                <CueCardList
                  key={slide.id}
                  cards={slideCards}
                  target={{ deckId: itemId, slideId: slide.id }}
                  numberFrom={1 + deck.slides.slice(0, index).reduce((sum, s) => sum + (cardCounts[s.id] ?? 0), 0)}
                  compact
                  emptyText="Skriv stikord til det, du vil sige på denne slide. Kortene følger sliden, også hvis du flytter den."
                  beforeAdd={storeBeforeCard}
                />
              )}
            </section>
          )}
        </div>
        <Inspector deck={deck} element={selected} prefix={prefix} on={inspector} />
      </div>
      <input
        ref={fileInput}
        type="file"
        hidden
        accept={IMAGE_ACCEPT}
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) void placeChosen(file);
          else chooserFor.current = null;
        }}
      />
      {pickerOpen && (
        <ChartPicker
          subjectId={subjectId ?? null}
          onPick={pickChart}
          onEmpty={() => pickChart({ chart: 'column', title: '', data: EMPTY_CHART_DATA, source: null })}
          onClose={() => setPickerOpen(false)}
        />
      )}
      {presenting && (
        <Presenter deck={deck} images={images} cards={cards ?? []} start={index} withCards={presenting.withCards} onClose={endPresenting} />
      )}
    </div>
  );
}
