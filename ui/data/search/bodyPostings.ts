// The body field's inverted lists, which hold nearly all of the index's
// postings (a body has hundreds of words, a title a few). To stay small they
// are kept packed: per term, the documents' body numbers as gaps and their
// counts, in variable-length bytes. Packed lists cannot take an entry out, so
// a changed body gets a new number and the old number is marked replaced;
// readers skip replaced numbers, and once enough entries are stale (or many
// new ones wait unpacked) the lists are packed afresh without them. Numbers
// only grow, so every list stays in ascending order and new entries append.

function grownInt32(list: Int32Array<ArrayBuffer>, size: number, fill = 0): Int32Array<ArrayBuffer> {
  if (size <= list.length) return list;
  const grown = new Int32Array(Math.max(size, list.length * 2)).fill(fill);
  grown.set(list);
  return grown;
}

/** A byte buffer that grows as it is written, with variable-length numbers (7 bits a byte). */
class ByteWriter {
  bytes: Uint8Array;
  length = 0;

  constructor(capacity: number) {
    this.bytes = new Uint8Array(Math.max(capacity, 1024));
  }

  number(value: number): void {
    if (this.length + 5 > this.bytes.length) {
      const grown = new Uint8Array(this.bytes.length * 2);
      grown.set(this.bytes.subarray(0, this.length));
      this.bytes = grown;
    }
    while (value >= 0x80) {
      this.bytes[this.length++] = (value & 0x7f) | 0x80;
      value >>>= 7;
    }
    this.bytes[this.length++] = value;
  }

  copy(from: Uint8Array, start: number, end: number): void {
    const size = end - start;
    if (this.length + size > this.bytes.length) {
      const grown = new Uint8Array(Math.max(this.bytes.length * 2, this.length + size));
      grown.set(this.bytes.subarray(0, this.length));
      this.bytes = grown;
    }
    this.bytes.set(from.subarray(start, end), this.length);
    this.length += size;
  }
}

// An entry is its body number's gap to the one before (minus one; the first
// entry's gap is from -1), and its count. A count of 1 (most entries) costs
// no byte of its own: the gap's lowest bit says whether a count follows.
function writeEntry(out: ByteWriter, gap: number, count: number): void {
  if (count === 1) out.number(gap * 2);
  else {
    out.number(gap * 2 + 1);
    out.number(count - 2);
  }
}

// Unpacked entries cost several times the packed ones: they wait until there
// are this many, or this share of all. Stale packed entries stay until they
// are this share of all, since leaving them out means unpacking every list.
const WAITING_MIN = 1 << 16;
const WAITING_MAX = 1 << 20;
const WAITING_SHARE = 1 / 16;
const STALE_SHARE = 0.25;

const NO_TERMS = new Int32Array(0);

export class BodyPostings {
  /** By body number: the document's slot, or -1 once replaced; and how many terms it has. */
  private bodySlot = new Int32Array(1024);
  private bodySize = new Int32Array(1024);
  private bodies = 0;
  /** By slot: its current body number, or -1. */
  private slotBody = new Int32Array(64).fill(-1);

  /** By term: where its packed bytes start and end, and the last body number packed. */
  private packedStart = new Int32Array(1024);
  private packedEnd = new Int32Array(1024);
  private packedLast = new Int32Array(1024).fill(-1);
  private packed = new Uint8Array(0);
  /** By term: entries not yet packed, as body number and count pairs. */
  private waiting: (number[] | undefined)[] = [];
  private waitingEntries = 0;
  /** By term: the entries stored, stale ones included. */
  private stored = new Int32Array(1024);
  private storedEntries = 0;
  /** Stale entries among the packed ones (stale waiting ones are dropped when they are packed). */
  private stalePacked = 0;
  /** The terms of the bodies added since the last packing, so that replacing one of them names its terms. */
  private readonly recentTerms = new Map<number, Int32Array>();

  /** Scratch answer of `read`: slots and counts of a term's live entries. */
  slots = new Int32Array(1024);
  counts = new Int32Array(1024);

  /** Entries stored for the term, stale ones included; 0 means the term is gone from the body field. */
  storedCount(term: number): number {
    return term < this.stored.length ? this.stored[term] : 0;
  }

  /**
   * Gives the slot a body of these terms (none: takes its body away).
   * Returns the terms whose lists changed, or null when they are not known
   * (a body packed before was replaced: any term may have lost a document).
   */
  set(slot: number, ids: Int32Array | undefined, counts: Int32Array | undefined): Int32Array | null {
    let changed: Int32Array | null = ids ?? NO_TERMS;
    this.slotBody = grownInt32(this.slotBody, slot + 1, -1);
    const old = this.slotBody[slot];
    if (old >= 0) {
      this.bodySlot[old] = -1;
      const recent = this.recentTerms.get(old);
      this.recentTerms.delete(old);
      if (!recent) {
        this.stalePacked += this.bodySize[old];
        changed = null;
      } else if (ids) {
        changed = new Int32Array(recent.length + ids.length);
        changed.set(recent);
        changed.set(ids, recent.length);
      } else changed = recent;
    }
    this.slotBody[slot] = -1;
    if (ids && counts && ids.length > 0) {
      const body = this.bodies++;
      this.bodySlot = grownInt32(this.bodySlot, body + 1);
      this.bodySize = grownInt32(this.bodySize, body + 1);
      this.bodySlot[body] = slot;
      this.bodySize[body] = ids.length;
      this.slotBody[slot] = body;
      for (let i = 0; i < ids.length; i++) {
        const term = ids[i];
        if (term >= this.stored.length) this.growTerms(term + 1);
        (this.waiting[term] ??= []).push(body, counts[i]);
        this.stored[term] += 1;
      }
      this.waitingEntries += ids.length;
      this.storedEntries += ids.length;
      this.recentTerms.set(body, ids);
      // A first build adds every body before the index is used: packed as it
      // goes, the waiting entries never take much memory.
      if (this.waitingEntries > WAITING_MAX) this.pack(false);
    }
    return changed;
  }

  /**
   * Packs the waiting entries when there are many, and the whole lists
   * afresh without their stale entries when those are many. Returns whether
   * stale entries were left out (terms may be gone then).
   */
  tidy(): boolean {
    if (this.stalePacked > STALE_SHARE * this.storedEntries) {
      this.pack(true);
      return true;
    }
    if (this.waitingEntries > Math.max(WAITING_MIN, WAITING_SHARE * this.storedEntries)) this.pack(false);
    return false;
  }

  /** Fills `slots` and `counts` with the term's live entries, in ascending body order; returns how many. */
  read(term: number): number {
    return this.decodeLive(term, false);
  }

  /**
   * The term's live entries, packed and waiting, into `slots` (their slots,
   * or with `asBodies` their body numbers) and `counts`; returns how many.
   */
  private decodeLive(term: number, asBodies: boolean): number {
    const total = this.storedCount(term);
    if (total === 0) return 0;
    if (this.slots.length < total) {
      this.slots = new Int32Array(total * 2);
      this.counts = new Int32Array(total * 2);
    }
    const { slots, counts, bodySlot, packed } = this;
    let found = 0;
    let at = this.packedStart[term];
    const end = this.packedEnd[term];
    let body = -1;
    // Decoded by hand: this loop is most of a search's time.
    while (at < end) {
      let byte = packed[at++];
      let value = byte & 0x7f;
      for (let shift = 128; byte & 0x80; shift *= 128) {
        byte = packed[at++];
        value += (byte & 0x7f) * shift;
      }
      let count = 1;
      if (value & 1) {
        byte = packed[at++];
        count = byte & 0x7f;
        for (let shift = 128; byte & 0x80; shift *= 128) {
          byte = packed[at++];
          count += (byte & 0x7f) * shift;
        }
        count += 2;
      }
      body += 1 + (value >>> 1);
      const slot = bodySlot[body];
      if (slot >= 0) {
        slots[found] = asBodies ? body : slot;
        counts[found] = count;
        found++;
      }
    }
    const waiting = this.waiting[term];
    if (waiting) {
      for (let i = 0; i < waiting.length; i += 2) {
        const slot = bodySlot[waiting[i]];
        if (slot >= 0) {
          slots[found] = asBodies ? waiting[i] : slot;
          counts[found] = waiting[i + 1];
          found++;
        }
      }
    }
    return found;
  }

  private growTerms(size: number): void {
    this.packedStart = grownInt32(this.packedStart, size);
    this.packedEnd = grownInt32(this.packedEnd, size);
    this.packedLast = grownInt32(this.packedLast, size, -1);
    this.stored = grownInt32(this.stored, size);
  }

  /**
   * Appends the live waiting entries to the packed lists; with `dropStale`,
   * packs every list afresh without its stale entries (unpacking them all).
   */
  private pack(dropStale: boolean): void {
    const out = new ByteWriter(this.packed.length + this.waitingEntries * 2);
    const anyStale = dropStale && this.stalePacked > 0;
    this.storedEntries = 0;
    for (let term = 0; term < this.stored.length; term++) {
      const start = this.packedStart[term];
      const end = this.packedEnd[term];
      const waiting = this.waiting[term];
      if (start === end && !waiting) continue;
      const newStart = out.length;
      let last = -1;
      let entries = 0;
      if (anyStale) {
        const live = this.decodeLive(term, true);
        for (let i = 0; i < live; i++) {
          writeEntry(out, this.slots[i] - last - 1, this.counts[i]);
          last = this.slots[i];
        }
        entries = live;
      } else {
        out.copy(this.packed, start, end);
        last = this.packedLast[term];
        entries = this.stored[term] - (waiting ? waiting.length / 2 : 0);
        if (waiting) {
          for (let i = 0; i < waiting.length; i += 2) {
            if (this.bodySlot[waiting[i]] < 0) continue;
            writeEntry(out, waiting[i] - last - 1, waiting[i + 1]);
            last = waiting[i];
            entries++;
          }
        }
      }
      this.packedStart[term] = newStart;
      this.packedEnd[term] = out.length;
      this.packedLast[term] = last;
      this.stored[term] = entries;
      this.storedEntries += entries;
    }
    this.packed = out.bytes.slice(0, out.length);
    this.waiting = [];
    this.waitingEntries = 0;
    if (anyStale) this.stalePacked = 0;
    this.recentTerms.clear();
  }
}
