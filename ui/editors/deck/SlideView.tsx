// One slide drawn at any width: a 1920 × 1080 layer scaled down from its
// top-left corner, so the editor, the thumbnails and the presenter screen
// share the canvas's coordinates. Elements are memoised, so redrawing one
// dragged element does not redraw its neighbours' charts.

import { memo, useMemo, type CSSProperties, type ReactNode } from 'react';
import { chartSvg } from '../sheet/charts/chartSvg';
import {
  CANVAS_HEIGHT,
  CANVAS_WIDTH,
  type ChartElement,
  FONTS,
  type ImageElement,
  type ShapeElement,
  type Slide,
  type SlideElement,
  type TextElement,
  type Theme,
  type ThemeId,
  THEMES,
} from './model/deckFormat';
import { chartLook, shapeFill, textColor, textLines } from './model/elementLook';
import './deck.css';

export interface SlideViewProps {
  slide: Slide;
  theme: ThemeId;
  /** The width shown, in screen px. */
  width: number;
  /** Attachment id to picture address. */
  images: Readonly<Record<string, string>>;
  /** The element kept in its place but not shown (the text being edited). */
  hiddenId?: string | null;
  /** Drawn on top of the elements, in canvas coordinates. */
  children?: ReactNode;
  className?: string;
  style?: CSSProperties;
}

/** A text element's type and colour in `theme`, alike wherever its text is shown or typed. */
export const textType = (element: TextElement, theme: Theme): CSSProperties => ({
  fontSize: element.size,
  fontWeight: element.bold ? 700 : 400,
  fontStyle: element.italic ? 'italic' : 'normal',
  textAlign: element.align,
  color: textColor(element, theme),
});

const placed = (element: SlideElement, hidden: boolean): CSSProperties => ({
  left: element.x,
  top: element.y,
  width: element.w,
  height: element.h,
  visibility: hidden ? 'hidden' : undefined,
});

function TextView({ element, theme, hidden }: { element: TextElement; theme: Theme; hidden: boolean }) {
  const style: CSSProperties = { ...placed(element, hidden), ...textType(element, theme) };
  return (
    <div className="slide-element slide-text" data-element-id={element.id} style={style}>
      {textLines(element).map((line, at) => (
        <div key={at}>{line === '' ? '\u00a0' : line}</div>
      ))}
    </div>
  );
}

function ShapeView({ element, theme, hidden }: { element: ShapeElement; theme: Theme; hidden: boolean }) {
  const style: CSSProperties = {
    ...placed(element, hidden),
    background: shapeFill(element, theme),
    borderRadius: element.shape === 'ellipse' ? '50%' : 6,
  };
  return <div className="slide-element" data-element-id={element.id} data-shape={element.shape} style={style} />;
}

function ImageView({ element, theme, hidden, address }: { element: ImageElement; theme: Theme; hidden: boolean; address: string }) {
  if (!address) {
    return (
      <div
        className="slide-element slide-image-frame"
        data-element-id={element.id}
        style={{ ...placed(element, hidden), background: theme.muted, borderRadius: 12 }}
      />
    );
  }
  return (
    <img
      className="slide-element"
      data-element-id={element.id}
      src={address}
      alt=""
      draggable={false}
      style={{ ...placed(element, hidden), objectFit: element.fit }}
    />
  );
}

function ChartView({ element, theme, hidden }: { element: ChartElement; theme: Theme; hidden: boolean }) {
  const { chart, data, title, w, h } = element;
  const address = useMemo(() => {
    const svg = chartSvg(chart, data, { width: w, height: h, title, style: chartLook(theme) });
    // As a picture the chart's texts can never become markup.
    return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
  }, [chart, data, title, w, h, theme]);
  return <img className="slide-element" data-element-id={element.id} src={address} alt={title} draggable={false} style={placed(element, hidden)} />;
}

const ElementView = memo(function ElementView({
  element,
  theme,
  hidden,
  address,
}: {
  element: SlideElement;
  theme: Theme;
  hidden: boolean;
  address: string;
}) {
  switch (element.type) {
    case 'text':
      return <TextView element={element} theme={theme} hidden={hidden} />;
    case 'shape':
      return <ShapeView element={element} theme={theme} hidden={hidden} />;
    case 'image':
      return <ImageView element={element} theme={theme} hidden={hidden} address={address} />;
    case 'chart':
      return <ChartView element={element} theme={theme} hidden={hidden} />;
  }
});

export const SlideView = memo(function SlideView({ slide, theme, width, images, hiddenId, children, className, style }: SlideViewProps) {
  const look = THEMES[theme] ?? THEMES.light;
  const shown = Number.isFinite(width) && width > 0 ? width : 0;
  const scale = shown / CANVAS_WIDTH;
  return (
    <div
      className={className ? `slide-view ${className}` : 'slide-view'}
      style={{ ...style, width: shown, height: (shown * CANVAS_HEIGHT) / CANVAS_WIDTH }}
    >
      <div
        className="slide-canvas"
        style={{ width: CANVAS_WIDTH, height: CANVAS_HEIGHT, transform: `scale(${scale})`, background: look.bg, fontFamily: FONTS[look.font] }}
      >
        {slide.elements.map((element) => (
          <ElementView
            key={element.id}
            element={element}
            theme={look}
            hidden={element.id === hiddenId}
            address={element.type === 'image' && element.attachment ? (images[element.attachment] ?? '') : ''}
          />
        ))}
        {children}
      </div>
    </div>
  );
});
