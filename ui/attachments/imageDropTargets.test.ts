// @vitest-environment jsdom
// The image drop-target stack. Groups: only the newest target takes drops and
// the listeners go with the last target; what a drop places (a dragged
// attachment, the pictures among dropped files, in order); a failed upload
// stops the rest; drops that carry nothing of ours, or were taken, are left.

import { describe, expect, it } from 'vitest';
import { deliverHostDrop } from '../shell/hostFileDrops';
import { ATTACHMENT_DRAG_TYPE, currentImageTarget, placeImageFiles, pushImageDropTarget, type ImageDropTarget } from './imageDropTargets';

function recorder(failOn?: string) {
  const log: string[] = [];
  const target: ImageDropTarget = {
    upload: async (file) => {
      if (file.name === failOn) throw new Error('Filen er for stor (maks. 50 MB).');
      log.push(`upload ${file.name}`);
      return `id-${file.name}`;
    },
    place: (id, name, point) => log.push(`place ${id} ${name}${point ? ` @${point.x},${point.y}` : ''}`),
  };
  return { log, target };
}

function drop(init: { files?: File[]; attachment?: { id: string; name: string }; taken?: boolean }) {
  const event = new Event('drop', { bubbles: true, cancelable: true }) as DragEvent;
  const data = {
    files: init.files ?? [],
    types: [...(init.files?.length ? ['Files'] : []), ...(init.attachment ? [ATTACHMENT_DRAG_TYPE] : [])],
    getData: (type: string) => (type === ATTACHMENT_DRAG_TYPE && init.attachment ? JSON.stringify(init.attachment) : ''),
  };
  Object.defineProperties(event, { dataTransfer: { value: data }, clientX: { value: 40 }, clientY: { value: 70 } });
  if (init.taken) event.preventDefault();
  window.dispatchEvent(event);
  return event;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
const png = (name: string) => new File([new Uint8Array(1)], name, { type: 'image/png' });

describe('image drop targets', () => {
  it('gives drops to the newest target only, and to the older one again when it leaves', async () => {
    const older = recorder();
    const newer = recorder();
    const popOlder = pushImageDropTarget({ current: older.target });
    const popNewer = pushImageDropTarget({ current: newer.target });
    drop({ attachment: { id: 'a1', name: 'foto.png' } });
    popNewer();
    drop({ attachment: { id: 'a2', name: 'graf.png' } });
    popOlder();
    expect(currentImageTarget()).toBeNull();
    const after = drop({ attachment: { id: 'a3', name: 'x.png' } });
    expect(newer.log).toEqual(['place a1 foto.png @40,70']);
    expect(older.log).toEqual(['place a2 graf.png @40,70']);
    // With no target left the window listens no more.
    expect(after.defaultPrevented).toBe(false);
  });

  it('uploads and places the pictures among dropped files in order, and leaves the rest', async () => {
    const { log, target } = recorder();
    const pop = pushImageDropTarget({ current: target });
    const pdf = new File([new Uint8Array(1)], 'noter.pdf', { type: 'application/pdf' });
    const untyped = new File([new Uint8Array(1)], 'IMG_1.HEIC');
    const event = drop({ files: [png('a.png'), pdf, untyped] });
    await settle();
    pop();
    expect(event.defaultPrevented).toBe(true);
    expect(log).toEqual(['upload a.png', 'place id-a.png a.png @40,70', 'upload IMG_1.HEIC', 'place id-IMG_1.HEIC IMG_1.HEIC @40,70']);
  });

  it('ignores a drop another handler took, and one with neither files nor an attachment', async () => {
    const { log, target } = recorder();
    const pop = pushImageDropTarget({ current: target });
    drop({ files: [png('a.png')], taken: true });
    const plain = drop({});
    await settle();
    pop();
    expect(log).toEqual([]);
    expect(plain.defaultPrevented).toBe(false);
  });

  it('stops at the first failed upload', async () => {
    const { log, target } = recorder('b.png');
    await placeImageFiles(target, [png('a.png'), png('b.png'), png('c.png')]);
    expect(log).toEqual(['upload a.png', 'place id-a.png a.png']);
  });

  it('takes the pictures of a host drop no element took, as the host names them, and leaves a taken one', async () => {
    const { log, target } = recorder();
    const away = pushImageDropTarget({ current: target });
    // The page has no layout here: every point is over the page's body.
    document.elementFromPoint = () => document.body;
    const files = [
      { path: '/home/elev/Skitse 1.png', name: 'Skitse 1.png' },
      { path: '/home/elev/Noter.pdf', name: 'Noter.pdf' },
    ];
    expect(deliverHostDrop({ files, folders: ['/home/elev/Skole'], x: 40, y: 70 })).toBe(true);
    await settle();
    expect(log).toEqual(['upload Skitse 1.png', 'place id-Skitse 1.png Skitse 1.png @40,70']);

    const takeFirst = (event: Event) => event.preventDefault();
    document.addEventListener('tavrun-host-drop', takeFirst);
    deliverHostDrop({ files, folders: [], x: 1, y: 1 });
    document.removeEventListener('tavrun-host-drop', takeFirst);
    await settle();
    expect(log).toHaveLength(2);
    away();
    expect(deliverHostDrop({ files, folders: [], x: 1, y: 1 })).toBe(false);
  });
});
