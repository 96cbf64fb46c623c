// The stack of image drop targets: every editor that takes pictures pushes
// one while it is mounted, and only the newest receives pictures dropped
// anywhere in the window, attachments dragged from a list, and the list's
// insert requests, and the host's drops of files from other programs that
// no element took. The window listeners exist only while a target does.

import type { PickedFile } from '../data/attachments';
import { HOST_DROP_EVENT, type HostDrop } from '../shell/hostFileDrops';
import { isImageFile } from './imageFiles';

/** Drag data of an attachment chip: the JSON text of {id, name}. */
export const ATTACHMENT_DRAG_TYPE = 'application/x-tavrun-attachment';

export interface DropPoint {
  x: number;
  y: number;
}

export interface ImageDropTarget {
  /** Stores one picture and answers the new attachment's id; reporting a failure is the target's own business. */
  upload: (file: PickedFile) => Promise<string>;
  /** Puts a stored picture in, at the window point or where the caret is. */
  place: (attachmentId: string, name: string, point?: DropPoint) => void;
}

type Holder = { current: ImageDropTarget };
const stack: Holder[] = [];

function carries(types: readonly string[] | DOMStringList | undefined, type: string): boolean {
  return types ? Array.from(types as ArrayLike<string>).includes(type) : false;
}

function onDragOver(event: DragEvent): void {
  const types = event.dataTransfer?.types;
  if (carries(types, 'Files') || carries(types, ATTACHMENT_DRAG_TYPE)) event.preventDefault();
}

function onDrop(event: DragEvent): void {
  const data = event.dataTransfer;
  if (event.defaultPrevented || !data) return;
  const dragged = data.getData(ATTACHMENT_DRAG_TYPE);
  const files = [...(data.files ?? [])];
  if (!dragged && files.length === 0) return;
  event.preventDefault();
  const target = currentImageTarget();
  if (!target) return;
  const point = { x: event.clientX, y: event.clientY };
  if (dragged) {
    try {
      const { id, name } = JSON.parse(dragged) as { id: string; name: string };
      if (typeof id === 'string') target.place(id, typeof name === 'string' ? name : '', point);
    } catch {
      // Not ours after all: nothing to place.
    }
    return;
  }
  void placeImageFiles(target, files, point);
}

// Files from another program, handed over by the host, that no element took.
function onHostDrop(event: Event): void {
  const { files, x, y } = (event as CustomEvent<HostDrop>).detail;
  const target = currentImageTarget();
  if (event.defaultPrevented || !target || files.length === 0) return;
  event.preventDefault();
  void placeImageFiles(target, files, { x, y });
}

/** Pushes the target; answers the function that takes it away again. The holder keeps the latest target. */
export function pushImageDropTarget(holder: Holder): () => void {
  stack.push(holder);
  if (stack.length === 1) {
    window.addEventListener('dragover', onDragOver);
    window.addEventListener('drop', onDrop);
    window.addEventListener(HOST_DROP_EVENT, onHostDrop);
  }
  return () => {
    const index = stack.lastIndexOf(holder);
    if (index >= 0) stack.splice(index, 1);
    if (stack.length === 0) {
      window.removeEventListener('dragover', onDragOver);
      window.removeEventListener('drop', onDrop);
      window.removeEventListener(HOST_DROP_EVENT, onHostDrop);
    }
  };
}

/** The newest target, or null. */
export function currentImageTarget(): ImageDropTarget | null {
  return stack.length > 0 ? stack[stack.length - 1].current : null;
}

/** Uploads the pictures among the files one after another and places each; a failed upload stops the rest. */
export async function placeImageFiles(target: ImageDropTarget, files: readonly PickedFile[], point?: DropPoint): Promise<void> {
  for (const file of files.filter(isImageFile)) {
    let id: string;
    try {
      id = await target.upload(file);
    } catch {
      return;
    }
    target.place(id, file.name, point);
  }
}
