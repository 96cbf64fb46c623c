// Pictures in our PDFs without jsPDF holding them: jsPDF gets a stand-in of
// a few bytes under the picture's name, so it lays out and names one image
// object however often the picture is drawn; the finished file then gets
// each stand-in's object swapped for the picture's own bytes, and its
// cross-reference table written anew. jsPDF builds its file as one string
// and would decode every PNG into more strings: a photo-heavy file cost
// many times its photos' size.

import type { jsPDF } from 'jspdf';
import type { ExportPicture } from './exportDocument';
import { type ImageObject, imageObjectOf, Scratch } from './pdfImageObject';

const latin1 = (bytes: Uint8Array) => String.fromCharCode(...bytes);
const ascii = (text: string) => Uint8Array.from(text, (char) => char.charCodeAt(0));

/**
 * A JPEG header of the given size and nothing more: jsPDF reads only the
 * frame header of a JPEG, so this is all it needs to place one.
 */
function standIn(w: number, h: number): Uint8Array {
  const side = (value: number) => [(Math.min(value, 0xffff) >> 8) & 0xff, Math.min(value, 0xffff) & 0xff];
  return new Uint8Array([0xff, 0xd8, 0xff, 0xe0, 0x00, 0x02, 0xff, 0xc0, 0x00, 0x0b, 0x08, ...side(h), ...side(w), 0x01, 0x01, 0x11, 0x00, 0xff, 0xd9]);
}

interface JsPdfImage {
  alias: string;
  objectId?: number;
}

function indexOf(bytes: Uint8Array, text: string, from: number): number {
  const first = text.charCodeAt(0);
  for (let at = bytes.indexOf(first, from); at >= 0 && at + text.length <= bytes.length; at = bytes.indexOf(first, at + 1)) {
    let k = 1;
    while (k < text.length && bytes[at + k] === text.charCodeAt(k)) k += 1;
    if (k === text.length) return at;
  }
  return -1;
}

function objectBytes(id: number, object: ImageObject, smask?: number): Uint8Array[] {
  const extra = smask === undefined ? '' : ` /SMask ${smask} 0 R`;
  const length = object.stream.reduce((sum, part) => sum + part.length, 0);
  return [ascii(`${id} 0 obj\n<< ${object.dict}${extra} /Length ${length} >>\nstream\n`), ...object.stream, ascii('\nendstream\nendobj')];
}

/**
 * `pdf` with the objects `replaced` names swapped for new ones and the
 * soft masks they need added at the end, its cross-reference table and
 * trailer written for the new offsets: the file's parts in order, views
 * into `pdf` and the objects' own bytes, never joined into one buffer.
 */
export function replaceImageObjects(pdf: Uint8Array, replaced: ReadonlyMap<number, ImageObject>): Uint8Array[] {
  const tail = latin1(pdf.subarray(Math.max(0, pdf.length - 64)));
  const start = /startxref\s+(\d+)\s+%%EOF\s*$/.exec(tail);
  if (!start) throw new Error('the PDF has no cross-reference table');
  const xrefAt = Number(start[1]);
  const table = new TextDecoder('latin1').decode(pdf.subarray(xrefAt));
  const head = /^xref\s+0 (\d+)\s+/.exec(table);
  const trailerAt = table.indexOf('trailer');
  if (!head || trailerAt < 0) throw new Error('the PDF has no cross-reference table');
  const size = Number(head[1]);
  const offsets = [...table.slice(head[0].length, trailerAt).matchAll(/(\d{10}) (\d{5}) [nf]/g)].map((entry) => Number(entry[1]));
  if (offsets.length !== size) throw new Error('the PDF cross-reference table is incomplete');
  const trailer = table.slice(trailerAt, table.lastIndexOf('startxref'));

  const parts: Uint8Array[] = [];
  let written = 0;
  const push = (part: Uint8Array) => {
    parts.push(part);
    written += part.length;
  };
  // Old body pieces and new objects in file order; every object's offset shifts by what came before it.
  const order = [...replaced.keys()].sort((a, b) => offsets[a] - offsets[b]);
  const newOffsets = [...offsets];
  let nextId = size;
  const masks: Array<[number, ImageObject]> = [];
  let from = 0;
  let shift = 0;
  const moveUpTo = (end: number) => {
    for (let id = 1; id < size; id += 1) {
      if (offsets[id] >= from && offsets[id] < end && !replaced.has(id)) newOffsets[id] = offsets[id] + shift;
    }
    push(pdf.subarray(from, end));
  };
  for (const id of order) {
    const objectStart = offsets[id];
    const objectEnd = indexOf(pdf, 'endobj', objectStart);
    if (!(objectStart > 0) || objectEnd < 0) throw new Error(`the PDF has no object ${id}`);
    moveUpTo(objectStart);
    newOffsets[id] = written;
    const object = replaced.get(id)!;
    let smask: number | undefined;
    if (object.smask) {
      smask = nextId++;
      masks.push([smask, object.smask]);
    }
    for (const part of objectBytes(id, object, smask)) push(part);
    from = objectEnd + 'endobj'.length;
    shift = written - from;
  }
  moveUpTo(xrefAt);
  for (const [id, mask] of masks) {
    push(ascii('\n'));
    newOffsets[id] = written;
    for (const part of objectBytes(id, mask)) push(part);
  }
  push(ascii('\n'));
  const newXref = written;
  const entries = newOffsets.map((offset, id) => (id === 0 ? '0000000000 65535 f \n' : `${String(offset).padStart(10, '0')} 00000 n \n`));
  push(ascii(`xref\n0 ${nextId}\n${entries.join('')}${trailer.replace(/\/Size \d+/, `/Size ${nextId}`)}startxref\n${newXref}\n%%EOF`));

  return parts;
}

/** The pictures of one jsPDF document, drawn by name and put in as their own bytes when the file is made. */
export class PdfPictures {
  private readonly objects = new Map<string, ImageObject>();
  private readonly scratch = new Scratch();

  constructor(readonly pdf: jsPDF) {}

  /**
   * Makes the picture's object under `name` now, before it is drawn, and
   * takes its bytes: they may be written over (the caller must not use them
   * again). Answers the picture to draw it by, its bytes let go.
   */
  add(name: string, picture: ExportPicture): ExportPicture {
    if (!this.objects.has(name)) this.objects.set(name, imageObjectOf(picture, this.scratch, true));
    return { ...picture, bytes: new Uint8Array(0) };
  }

  /** Draws `picture` at (x, y) in w × h; the first draw or add of a name stores it, later ones show the same object. */
  draw(name: string, picture: ExportPicture, x: number, y: number, w: number, h: number): void {
    if (!this.objects.has(name)) this.add(name, picture);
    this.pdf.addImage(standIn(picture.w, picture.h), 'JPEG', x, y, w, h, name, 'NONE');
  }

  /** The finished file as its parts in order (saveBytes takes them as they are). */
  output(): Uint8Array[] {
    const bytes = new Uint8Array(this.pdf.output('arraybuffer'));
    const images = (this.pdf.internal as unknown as { collections: Record<string, Record<string, JsPdfImage> | undefined> }).collections.addImage_images ?? {};
    const replaced = new Map<number, ImageObject>();
    for (const image of Object.values(images)) {
      const object = this.objects.get(image.alias);
      if (!object) continue;
      if (image.objectId === undefined) throw new Error(`the PDF lost the picture ${image.alias}`);
      replaced.set(image.objectId, object);
    }
    return replaced.size > 0 ? replaceImageObjects(bytes, replaced) : [bytes];
  }
}
