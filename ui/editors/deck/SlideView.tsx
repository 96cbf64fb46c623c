// One slide drawn at any width: a 1920 × 1080 layer scaled down from its
// top-left corner, so the editor, the thumbnails and the presenter screen
// share the canvas's coordinates. Elements are memoised, so redrawing one
// dragged element does not redraw its neighbours' charts.

import { memo, useLayoutEffect, useMemo, useRef, type CSSProperties, type ReactNode } from 'react';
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

/**
 * Gives the picture element to show for an image of a slide, made by the
 * caller (the presenter hands over pictures it has decoded ahead).
 */
export type PictureSource = (slideId: string, elementId: string, address: string) => HTMLImageElement;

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
  /** Where the pictures come from; without it each image is an <img> of its own. */
  pictures?: PictureSource;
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

interface ImageViewProps {
  element: ImageElement;
  theme: Theme;
  hidden: boolean;
  address: string;
  slideId: string;
  pictures?: PictureSource;
}

function ImageView({ element, theme, hidden, address, slideId, pictures }: ImageViewProps) {
  if (!address) {
    return (
      <div
        className="slide-element slide-image-frame"
        data-element-id={element.id}
        style={{ ...placed(element, hidden), background: theme.muted, borderRadius: 12 }}
      />
    );
  }
  if (pictures) return <GivenPictureView element={element} hidden={hidden} slideId={slideId} address={address} pictures={pictures} />;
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

/**
 * A picture element made elsewhere, moved into the slide before the frame is
 * painted. It is asked for when it is placed, not while rendering: the
 * source may have let its elements go since (a view taken down and put up
 * again), and then makes a new one.
 */
function GivenPictureView({ element, hidden, slideId, address, pictures }: Omit<ImageViewProps, 'theme'> & { pictures: PictureSource }) {
  const box = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const holder = box.current;
    if (!holder) return undefined;
    const picture = pictures(slideId, element.id, address);
    picture.className = 'slide-picture';
    picture.style.objectFit = element.fit;
    holder.appendChild(picture);
    return () => {
      // The same picture may have moved on into another slide already.
      if (picture.parentNode === holder) picture.remove();
    };
  }, [pictures, slideId, element.id, address, element.fit]);
  return <div ref={box} className="slide-element" data-element-id={element.id} style={placed(element, hidden)} />;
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
  slideId,
  pictures,
}: {
  element: SlideElement;
  theme: Theme;
  hidden: boolean;
  address: string;
  slideId: string;
  pictures?: PictureSource;
}) {
  switch (element.type) {
    case 'text':
      return <TextView element={element} theme={theme} hidden={hidden} />;
    case 'shape':
      return <ShapeView element={element} theme={theme} hidden={hidden} />;
    case 'image':
      return <ImageView element={element} theme={theme} hidden={hidden} address={address} slideId={slideId} pictures={pictures} />;
    case 'chart':
      return <ChartView element={element} theme={theme} hidden={hidden} />;
  }
});

export const SlideView = memo(function SlideView({ slide, theme, width, images, hiddenId, children, className, style, pictures }: SlideViewProps) {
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
            slideId={slide.id}
            pictures={pictures}
          />
        ))}
        {children}
      </div>
    </div>
  );
});
