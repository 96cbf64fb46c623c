// The slide being edited: the slide drawn at the column's width with an
// interaction box over each element. A press selects and, after 3 px of
// travel, moves or resizes as one gesture; a press on the selected text or
// a double-click opens the text overlay in the element's own style.

import { ImageIcon } from 'lucide-react';
import { type ChangeEvent, type CSSProperties, type MouseEvent as ReactMouseEvent, useEffect, useLayoutEffect, useRef } from 'react';
import { replaceCarets } from '../../abc/superscript';
import { type GestureMode, gestureBox, HANDLES, type Handle, passedThreshold } from '../model/canvasGesture';
import { type Box, CANVAS_WIDTH, type Slide, type SlideElement, type TextElement, THEMES, type ThemeId } from '../model/deckFormat';
import { textColor } from '../model/elementLook';
import { SlideView, textType } from '../SlideView';

export interface CanvasGestures {
  select: (elementId: string | null) => void;
  begin: () => void;
  /** A box during a move or resize, applied without a history step. */
  live: (elementId: string, box: Box) => void;
  end: () => void;
  startEdit: (elementId: string) => void;
  editText: (elementId: string, text: string) => void;
  stopEdit: () => void;
  chooseImage: (elementId: string) => void;
}

interface Props {
  slide: Slide;
  theme: ThemeId;
  width: number;
  images: Readonly<Record<string, string>>;
  selectedId: string | null;
  editingId: string | null;
  on: CanvasGestures;
}

const CURSORS: Readonly<Record<Handle, string>> = {
  nw: 'nwse-resize',
  se: 'nwse-resize',
  ne: 'nesw-resize',
  sw: 'nesw-resize',
  n: 'ns-resize',
  s: 'ns-resize',
  e: 'ew-resize',
  w: 'ew-resize',
};

/** A handle's centre as fractions of the box. */
const HANDLE_AT: Readonly<Record<Handle, [number, number]>> = {
  nw: [0, 0],
  n: [0.5, 0],
  ne: [1, 0],
  e: [1, 0.5],
  se: [1, 1],
  s: [0.5, 1],
  sw: [0, 1],
  w: [0, 0.5],
};

const boxStyle = (e: Box): CSSProperties => ({ left: e.x, top: e.y, width: e.w, height: e.h });

function EmptyHint({ element, theme }: { element: SlideElement; theme: ThemeId }) {
  const look = THEMES[theme] ?? THEMES.light;
  if (element.type === 'text' && element.text === '') {
    const style: CSSProperties = { ...textType(element, look), outlineColor: textColor(element, look) };
    return (
      <div className="deck-empty-text" style={style}>
        {element.role === 'title' ? 'Klik for at skrive en titel' : 'Klik for at skrive tekst'}
      </div>
    );
  }
  if (element.type === 'image' && !element.attachment) {
    return (
      <div className="deck-empty-image" style={{ color: look.text }}>
        <ImageIcon size={96} aria-hidden />
        <span> Vælg billede</span>
      </div>
    );
  }
  return null;
}

function TextOverlay({ element, theme, onText, onDone }: {
  element: TextElement;
  theme: ThemeId;
  onText: (text: string) => void;
  onDone: () => void;
}) {
  const ref = useRef<HTMLTextAreaElement>(null);
  const caretAfter = useRef<number | null>(null);
  useEffect(() => {
    const area = ref.current;
    if (!area) return;
    area.focus();
    area.setSelectionRange(area.value.length, area.value.length);
  }, []);
  useLayoutEffect(() => {
    const area = ref.current;
    if (area && caretAfter.current !== null) {
      area.setSelectionRange(caretAfter.current, caretAfter.current);
      caretAfter.current = null;
    }
  });
  const change = (event: ChangeEvent<HTMLTextAreaElement>) => {
    const { value, selectionStart } = event.target;
    if (selectionStart > 0 && value[selectionStart - 1] === '\n') {
      // A finished line: its exponents become superscript.
      const before = replaceCarets(value.slice(0, selectionStart));
      if (before !== value.slice(0, selectionStart)) {
        caretAfter.current = before.length;
        onText(before + value.slice(selectionStart));
        return;
      }
    }
    onText(value);
  };
  const look = THEMES[theme] ?? THEMES.light;
  const style: CSSProperties = { ...boxStyle(element), ...textType(element, look) };
  return (
    <textarea
      ref={ref}
      className="deck-text-overlay"
      aria-label="Tekst på slide"
      style={style}
      value={element.text}
      onChange={change}
      onBlur={onDone}
      onMouseDown={(event) => event.stopPropagation()}
      onKeyDown={(event) => {
        event.stopPropagation();
        if (event.key === 'Escape') {
          event.preventDefault();
          onDone();
        }
      }}
    />
  );
}

/** Blurs the focused field, so that it stores what it holds before the selection changes under it. */
function leaveField() {
  const focused = document.activeElement;
  if (focused instanceof HTMLElement && focused.matches('input, textarea, select') && !focused.classList.contains('deck-text-overlay')) focused.blur();
}

interface Press {
  elementId: string;
  mode: GestureMode;
  x: number;
  y: number;
  start: Box;
  moved: boolean;
  clickToEdit: boolean;
  /** An empty picture frame: a click opens the file chooser for it. */
  clickToChoose: boolean;
}

export function SlideCanvas({ slide, theme, width, images, selectedId, editingId, on }: Props) {
  const scale = Math.max(width, 100) / CANVAS_WIDTH;
  const press = useRef<Press | null>(null);
  const latest = useRef({ on, scale });
  latest.current = { on, scale };

  useEffect(() => {
    const move = (event: MouseEvent) => {
      const current = press.current;
      if (!current) return;
      const dx = event.clientX - current.x;
      const dy = event.clientY - current.y;
      if (!current.moved) {
        if (!passedThreshold(dx, dy)) return;
        current.moved = true;
        latest.current.on.begin();
      }
      const v = latest.current.scale;
      latest.current.on.live(current.elementId, gestureBox(current.start, current.mode, dx / v, dy / v));
    };
    const up = () => {
      const current = press.current;
      if (!current) return;
      press.current = null;
      if (current.moved) latest.current.on.end();
      else if (current.clickToEdit) latest.current.on.startEdit(current.elementId);
      else if (current.clickToChoose) latest.current.on.chooseImage(current.elementId);
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
    return () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
    };
  }, []);

  const startPress = (event: ReactMouseEvent, element: SlideElement, mode: GestureMode) => {
    if (event.button !== 0) return;
    event.stopPropagation();
    // No text selection while dragging; a field left open in the inspector still stores its draft.
    event.preventDefault();
    leaveField();
    const clickToEdit = mode === 'move' && element.type === 'text' && element.id === selectedId;
    if (element.id !== selectedId) on.select(element.id);
    press.current = {
      elementId: element.id,
      mode,
      x: event.clientX,
      y: event.clientY,
      start: { x: element.x, y: element.y, w: element.w, h: element.h },
      moved: false,
      clickToEdit,
      clickToChoose: mode === 'move' && element.type === 'image' && !element.attachment,
    };
  };

  const selected = slide.elements.find((e) => e.id === selectedId && e.id !== editingId);
  const editing = slide.elements.find((e): e is TextElement => e.id === editingId && e.type === 'text');
  const handle = 16 / scale;
  const outline = 3 / scale;

  return (
    <div
      className="deck-canvas"
      data-testid="deck-canvas"
      onMouseDown={(event) => {
        if (event.button !== 0) return;
        leaveField();
        on.stopEdit();
        on.select(null);
      }}
    >
      <SlideView slide={slide} theme={theme} width={width} images={images} hiddenId={editingId}>
        {slide.elements.map((element) => (
          <div
            key={element.id}
            className="deck-hit"
            data-hit-id={element.id}
            data-testid={`element-${element.id}`}
            style={{ ...boxStyle(element), outlineWidth: outline, outlineOffset: 2 / scale }}
            onMouseDown={(event) => startPress(event, element, 'move')}
            onDoubleClick={(event) => {
              event.stopPropagation();
              if (element.type === 'text') on.startEdit(element.id);
              else if (element.type === 'image') on.chooseImage(element.id);
            }}
          >
            {element.id !== editingId && <EmptyHint element={element} theme={theme} />}
          </div>
        ))}
        {selected && (
          <div className="deck-selection" style={{ ...boxStyle(selected), outlineWidth: outline, outlineOffset: 2 / scale }} aria-hidden>
            {HANDLES.map((name) => (
              <div
                key={name}
                className="deck-handle"
                data-handle={name}
                style={{
                  width: handle,
                  height: handle,
                  borderWidth: 2 / scale,
                  left: HANDLE_AT[name][0] * selected.w - handle / 2,
                  top: HANDLE_AT[name][1] * selected.h - handle / 2,
                  cursor: CURSORS[name],
                }}
                onMouseDown={(event) => startPress(event, selected, name)}
              />
            ))}
          </div>
        )}
        {editing && (
          <TextOverlay
            key={editing.id}
            element={editing}
            theme={theme}
            onText={(text) => on.editText(editing.id, text)}
            onDone={on.stopEdit}
          />
        )}
      </SlideView>
    </div>
  );
}
