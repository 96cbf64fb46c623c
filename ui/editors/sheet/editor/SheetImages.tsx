// The sheet's pictures: floating over the grid, moved by dragging the picture
// and resized by the corner handle, each stored by one commit on release; in
// the page views listed under the pages instead.

import { X } from 'lucide-react';
import { type CSSProperties, type MouseEvent, useState } from 'react';
import { useAttachmentUrls } from '../../../attachments/useAttachmentUrls';
import type { ImagePosition } from '../sheetContent';
import { MIN_IMAGE_WIDTH } from './sheetImages';

export const IMAGE_LABEL = 'Billede i arket';

interface Placed {
  id: string;
  pos: ImagePosition;
}

/** The picture, or its loading or missing text. */
function Picture({ url, style }: { url: string | undefined; style?: CSSProperties }) {
  const [failed, setFailed] = useState(false);
  if (url === undefined) return <span className="sheet-image-note">Indlæser billede…</span>;
  if (url === '' || failed) return <span className="sheet-image-note">Billedet blev ikke fundet</span>;
  return <img src={url} alt={IMAGE_LABEL} draggable={false} style={style} onError={() => setFailed(true)} />;
}

function RemoveButton({ onRemove }: { onRemove: () => void }) {
  return (
    <button
      type="button"
      className="sheet-image-remove"
      title="Fjern fra arket"
      aria-label="Fjern billede fra arket"
      onMouseDown={(event) => event.stopPropagation()}
      onClick={onRemove}
    >
      <X size={14} />
    </button>
  );
}

interface FloatingProps {
  images: readonly Placed[];
  zoom: number;
  onMove: (id: string, pos: ImagePosition) => void;
  onRemove: (id: string) => void;
}

/** Drawn inside the grid's layer, so positions are in unzoomed grid pixels. */
export function FloatingImages({ images, zoom, onMove, onRemove }: FloatingProps) {
  const urls = useAttachmentUrls(images.map((image) => image.id));
  const [dragged, setDragged] = useState<Placed | null>(null);

  const startDrag = (image: Placed, how: 'move' | 'resize', event: MouseEvent) => {
    if (event.button !== 0) return;
    event.preventDefault();
    event.stopPropagation();
    const scale = zoom / 100;
    const [startX, startY] = [event.clientX, event.clientY];
    let latest = image.pos;
    const move = (e: globalThis.MouseEvent) => {
      const dx = (e.clientX - startX) / scale;
      const dy = (e.clientY - startY) / scale;
      latest =
        how === 'move'
          ? { ...image.pos, x: Math.max(0, Math.round(image.pos.x + dx)), y: Math.max(0, Math.round(image.pos.y + dy)) }
          : { ...image.pos, w: Math.max(MIN_IMAGE_WIDTH, Math.round(image.pos.w + dx)) };
      setDragged({ id: image.id, pos: latest });
    };
    const up = () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
      setDragged(null);
      const was = image.pos;
      if (latest.x !== was.x || latest.y !== was.y || latest.w !== was.w) onMove(image.id, latest);
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
  };

  return (
    <>
      {images.map((image) => {
        const pos = dragged?.id === image.id ? dragged.pos : image.pos;
        return (
          <figure
            key={image.id}
            className="sheet-image"
            aria-label={IMAGE_LABEL}
            data-image={image.id}
            style={{ left: pos.x, top: pos.y, width: pos.w }}
            onMouseDown={(event) => startDrag(image, 'move', event)}
          >
            <Picture url={urls[image.id]} />
            <RemoveButton onRemove={() => onRemove(image.id)} />
            <span className="sheet-image-resize" title="Træk for at ændre størrelsen" onMouseDown={(event) => startDrag(image, 'resize', event)} />
          </figure>
        );
      })}
    </>
  );
}

/** The pictures under the pages of a page view. */
export function ImageList({ images, onRemove }: { images: readonly Placed[]; onRemove: (id: string) => void }) {
  const urls = useAttachmentUrls(images.map((image) => image.id));
  if (images.length === 0) return null;
  return (
    <div className="sheet-image-list" role="group" aria-label="Billeder i arket">
      {images.map((image) => (
        <figure key={image.id} className="sheet-image-listed" aria-label={IMAGE_LABEL} data-image={image.id}>
          <Picture url={urls[image.id]} style={{ maxHeight: 420, maxWidth: '100%' }} />
          <RemoveButton onRemove={() => onRemove(image.id)} />
        </figure>
      ))}
    </div>
  );
}
