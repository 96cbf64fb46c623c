// Office and OpenDocument files are zip archives. A small archive can declare
// or hold gigabytes of content (a "zip bomb"), and inflating that would
// freeze the page or exhaust its memory. Every reader of a zip archive opens
// it here: the sizes its directory declares are checked before anything is
// inflated, and each entry is inflated only up to the size it declares, the
// bytes produced counted as they come, so an entry that lies about its size
// fails after producing at most that much.

import { Inflate, zipSync } from 'fflate';
import { joinBytes } from '../export/joinBytes';

/** Most bytes all entries of one archive may declare; far above any real document's text. */
export const ZIP_MAX_UNCOMPRESSED = 256 * 1024 * 1024;
/** Most entries one archive may hold. */
export const ZIP_MAX_ENTRIES = 20_000;

const END_OF_DIRECTORY = 0x06054b50;
const DIRECTORY_ENTRY = 0x02014b50;
const LOCAL_HEADER = 0x04034b50;
const END_RECORD_SIZE = 22;
const MAX_COMMENT = 0xffff;
const ZIP64_MARK = 0xffffffff;
const STORED = 0;
const DEFLATED = 8;
const ENCRYPTED_FLAG = 1;
// Compressed bytes handed to the inflater at a time: deflate expands at most
// about 1,032 times, so one step produces a few megabytes beyond the limit at most.
const INFLATE_STEP = 4096;

function fail(reason: string): never {
  throw new Error(`Ikke et læsbart zip-arkiv: ${reason}`);
}

interface DirectoryEntry {
  name: string;
  method: number;
  flags: number;
  compressedSize: number;
  size: number;
  localHeader: number;
}

/** The archive's directory, after its declared sizes passed the limits. */
function readDirectory(bytes: Uint8Array): DirectoryEntry[] {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const lowest = Math.max(0, bytes.length - END_RECORD_SIZE - MAX_COMMENT);
  let end = -1;
  for (let at = bytes.length - END_RECORD_SIZE; at >= lowest; at--) {
    if (view.getUint32(at, true) === END_OF_DIRECTORY) {
      end = at;
      break;
    }
  }
  if (end < 0) fail('ingen mappe');
  const count = view.getUint16(end + 10, true);
  const directoryOffset = view.getUint32(end + 16, true);
  // Archives in the 64-bit format are refused: no document is that large.
  if (count === 0xffff || directoryOffset === ZIP64_MARK) fail('for stort');
  if (count > ZIP_MAX_ENTRIES) fail('for mange filer');
  const names = new TextDecoder();
  const entries: DirectoryEntry[] = [];
  let at = directoryOffset;
  let total = 0;
  for (let index = 0; index < count; index++) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== DIRECTORY_ENTRY) fail('ødelagt mappe');
    const size = view.getUint32(at + 24, true);
    const compressedSize = view.getUint32(at + 20, true);
    if (size === ZIP64_MARK || compressedSize === ZIP64_MARK) fail('for stort');
    total += size;
    if (total > ZIP_MAX_UNCOMPRESSED) fail('pakker ud til mere end 256 MB');
    const nameLength = view.getUint16(at + 28, true);
    if (at + 46 + nameLength > bytes.length) fail('ødelagt mappe');
    entries.push({
      name: names.decode(bytes.subarray(at + 46, at + 46 + nameLength)),
      flags: view.getUint16(at + 8, true),
      method: view.getUint16(at + 10, true),
      compressedSize,
      size,
      localHeader: view.getUint32(at + 42, true),
    });
    at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
  }
  return entries;
}

/** The entry's compressed bytes, found through its local header. */
function compressedData(bytes: Uint8Array, entry: DirectoryEntry): Uint8Array {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const at = entry.localHeader;
  if (at + 30 > bytes.length || view.getUint32(at, true) !== LOCAL_HEADER) fail(`${entry.name} er ødelagt`);
  const start = at + 30 + view.getUint16(at + 26, true) + view.getUint16(at + 28, true);
  if (start + entry.compressedSize > bytes.length) fail(`${entry.name} er afkortet`);
  return bytes.subarray(start, start + entry.compressedSize);
}

/** Inflates `data`, stopping as soon as it produces more than `size` bytes. */
function inflateWithin(data: Uint8Array, size: number, name: string): Uint8Array {
  const out = new Uint8Array(size);
  let produced = 0;
  let ended = false;
  const inflater = new Inflate((chunk, final) => {
    if (produced + chunk.length > size) fail(`${name} pakker ud til mere end de ${size} byte, den angiver`);
    out.set(chunk, produced);
    produced += chunk.length;
    ended ||= final;
  });
  try {
    for (let at = 0; at < data.length && !ended; at += INFLATE_STEP) {
      inflater.push(data.subarray(at, at + INFLATE_STEP), at + INFLATE_STEP >= data.length);
    }
  } catch (error) {
    if (error instanceof Error && error.message.startsWith('Ikke et læsbart zip-arkiv')) throw error;
    fail(`${name} kan ikke pakkes ud`);
  }
  if (!ended || produced !== size) fail(`${name} er kortere end den angiver`);
  return out;
}

function entryBytes(bytes: Uint8Array, entry: DirectoryEntry): Uint8Array {
  if (entry.flags & ENCRYPTED_FLAG) fail(`${entry.name} er krypteret`);
  const data = compressedData(bytes, entry);
  if (entry.method === STORED) {
    if (data.length !== entry.size) fail(`${entry.name} har en forkert størrelse`);
    return data.slice();
  }
  if (entry.method !== DEFLATED) fail(`${entry.name} er pakket på en ukendt måde`);
  return inflateWithin(data, entry.size, entry.name);
}

/** An archive whose entries are inflated on request, each within its bounds. */
export interface ZipEntries {
  /** The names of its entries, folders included, in the archive's order. */
  readonly names: readonly string[];
  /** The bytes of an entry, or null when the archive has none of that name; throws for one that is damaged or lies. */
  bytes(name: string): Uint8Array | null;
  /** The entry as UTF-8 text, as `bytes` does. */
  text(name: string): string | null;
}

/** Opens an archive; throws for anything that is not one or declares too much. Nothing is inflated yet. */
export function openZipEntries(bytes: Uint8Array): ZipEntries {
  const entries = readDirectory(bytes);
  const byName = new Map(entries.map((entry) => [entry.name, entry]));
  const read = (name: string) => {
    const entry = byName.get(name);
    return entry ? entryBytes(bytes, entry) : null;
  };
  return {
    names: entries.map((entry) => entry.name),
    bytes: read,
    text: (name) => {
      const data = read(name);
      return data && new TextDecoder().decode(data);
    },
  };
}

/**
 * The same archive with every file inflated within its bounds and stored
 * again uncompressed, for readers that open archives themselves (mammoth):
 * what they inflate then is only what was already read here. Throws as
 * `openZipEntries` and `bytes` do.
 */
export async function boundedArchive(bytes: Uint8Array): Promise<ArrayBuffer> {
  const zip = openZipEntries(bytes);
  const files: Record<string, [Uint8Array, { level: 0 }]> = {};
  for (const name of zip.names) {
    if (name.endsWith('/')) continue;
    files[name] = [zip.bytes(name) ?? new Uint8Array(), { level: 0 }];
  }
  const rebuilt = zipSync(files);
  return rebuilt.byteLength === rebuilt.buffer.byteLength ? (rebuilt.buffer as ArrayBuffer) : rebuilt.slice().buffer;
}

// A big archive of many files (a downloaded folder) is read another way: in
// pieces from where it lies, never whole, with limits of its own. Sizes the
// archive declares are not trusted at all here; each entry is inflated only
// up to the caller's bound on the bytes it produces.

/** An archive read in pieces: a file the page holds, or one the host reads for it. */
export interface ZipSource {
  readonly size: number;
  /** `length` bytes from `offset` (fewer only at the end). */
  read(offset: number, length: number): Promise<Uint8Array>;
}

export interface ZipSourceLimits {
  maxEntries: number;
  /** Most bytes all entries may produce together. */
  maxProduced: number;
}

/** An entry of an archive read in pieces; its name as the caller decoded it from the raw bytes. */
export interface SourceEntry {
  readonly name: string;
  readonly directory: boolean;
  /** The size the archive declares (not trusted). */
  readonly size: number;
  /**
   * The bytes, inflated up to `limit`; rejects with ZipEntryTooLarge as soon
   * as it would produce more, with ZipArchiveTooLarge once the archive's
   * entries together would pass its limit, and as the one reader rejects for
   * damaged or encrypted entries.
   */
  bytes(limit: number): Promise<Uint8Array>;
}

/** An entry produced more bytes than it was allowed. */
export class ZipEntryTooLarge extends Error {}
/** The archive's entries together produced more bytes than the archive was allowed. */
export class ZipArchiveTooLarge extends Error {}

const SOURCE_STEP = 1 << 20;

/**
 * Opens an archive in pieces: its end record from the last 64 KiB, then its
 * directory; `decodeName` turns each entry's raw name into text. Throws as
 * the one reader does for what is not an archive or holds too many entries.
 */
export async function openZipSource(
  source: ZipSource,
  limits: ZipSourceLimits,
  decodeName: (raw: Uint8Array, utf8Flag: boolean) => string,
): Promise<SourceEntry[]> {
  const tailStart = Math.max(0, source.size - END_RECORD_SIZE - MAX_COMMENT);
  const tail = await source.read(tailStart, source.size - tailStart);
  const tailView = new DataView(tail.buffer, tail.byteOffset, tail.byteLength);
  let end = -1;
  for (let at = tail.length - END_RECORD_SIZE; at >= 0; at--) {
    if (tailView.getUint32(at, true) === END_OF_DIRECTORY) {
      end = at;
      break;
    }
  }
  if (end < 0) fail('ingen mappe');
  const count = tailView.getUint16(end + 10, true);
  const directorySize = tailView.getUint32(end + 12, true);
  const directoryOffset = tailView.getUint32(end + 16, true);
  if (count === 0xffff || directoryOffset === ZIP64_MARK) fail('for stort');
  if (count > limits.maxEntries) fail('for mange filer');
  if (directoryOffset + directorySize > source.size) fail('ødelagt mappe');
  const directory = await source.read(directoryOffset, directorySize);
  const view = new DataView(directory.buffer, directory.byteOffset, directory.byteLength);
  const produced = { total: 0 };
  const entries: SourceEntry[] = [];
  let at = 0;
  for (let index = 0; index < count; index++) {
    if (at + 46 > directory.length || view.getUint32(at, true) !== DIRECTORY_ENTRY) fail('ødelagt mappe');
    const nameLength = view.getUint16(at + 28, true);
    if (at + 46 + nameLength > directory.length) fail('ødelagt mappe');
    const flags = view.getUint16(at + 8, true);
    const raw = directory.subarray(at + 46, at + 46 + nameLength);
    const entry: DirectoryEntry = {
      name: decodeName(raw, (flags & 0x800) !== 0),
      flags,
      method: view.getUint16(at + 10, true),
      compressedSize: view.getUint32(at + 20, true),
      size: view.getUint32(at + 24, true),
      localHeader: view.getUint32(at + 42, true),
    };
    const rawName = new TextDecoder('latin1').decode(raw);
    entries.push({
      name: entry.name,
      directory: rawName.endsWith('/') || rawName.endsWith('\\'),
      size: entry.size === ZIP64_MARK ? 0 : entry.size,
      bytes: (limit) => sourceEntryBytes(source, entry, limit, limits.maxProduced, produced),
    });
    at += 46 + nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
  }
  return entries;
}

async function sourceEntryBytes(
  source: ZipSource,
  entry: DirectoryEntry,
  limit: number,
  maxProduced: number,
  produced: { total: number },
): Promise<Uint8Array> {
  if (entry.flags & ENCRYPTED_FLAG) fail(`${entry.name} er krypteret`);
  if (entry.compressedSize === ZIP64_MARK) fail('for stort');
  if (entry.method !== STORED && entry.method !== DEFLATED) fail(`${entry.name} er pakket på en ukendt måde`);
  if (entry.method === STORED && entry.compressedSize > limit) throw new ZipEntryTooLarge(`${entry.name} holds ${entry.compressedSize} bytes`);
  const header = await source.read(entry.localHeader, 30);
  const headerView = new DataView(header.buffer, header.byteOffset, header.byteLength);
  if (header.length < 30 || headerView.getUint32(0, true) !== LOCAL_HEADER) fail(`${entry.name} er ødelagt`);
  const start = entry.localHeader + 30 + headerView.getUint16(26, true) + headerView.getUint16(28, true);
  if (start + entry.compressedSize > source.size) fail(`${entry.name} er afkortet`);
  const chunks: Uint8Array[] = [];
  let length = 0;
  const take = (chunk: Uint8Array) => {
    if (length + chunk.length > limit) throw new ZipEntryTooLarge(`${entry.name} produces more than ${limit} bytes`);
    if (produced.total + length + chunk.length > maxProduced) throw new ZipArchiveTooLarge(`the archive produces more than ${maxProduced} bytes`);
    chunks.push(chunk);
    length += chunk.length;
  };
  let ended = entry.method === STORED;
  const inflater = new Inflate((chunk, final) => {
    take(chunk);
    ended ||= final;
  });
  for (let at = 0; at < entry.compressedSize && !(ended && entry.method !== STORED); at += SOURCE_STEP) {
    const piece = await source.read(start + at, Math.min(SOURCE_STEP, entry.compressedSize - at));
    if (entry.method === STORED) {
      take(piece.slice());
      continue;
    }
    for (let step = 0; step < piece.length && !ended; step += INFLATE_STEP) {
      try {
        inflater.push(piece.subarray(step, step + INFLATE_STEP), at + step + INFLATE_STEP >= entry.compressedSize);
      } catch (error) {
        if (error instanceof ZipEntryTooLarge || error instanceof ZipArchiveTooLarge) throw error;
        fail(`${entry.name} kan ikke pakkes ud`);
      }
    }
  }
  if (!ended) fail(`${entry.name} kan ikke pakkes ud`);
  produced.total += length;
  return joinBytes(chunks);
}
