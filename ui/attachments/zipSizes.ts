// Office and OpenDocument files are zip archives. A small archive can declare
// gigabytes of content (a "zip bomb"), and inflating that would freeze the
// page, so the sizes its directory declares are checked before anything is
// inflated: by the text reader and by the Word import alike.

/** Most bytes all entries of one archive may declare; far above any real document's text. */
export const ZIP_MAX_UNCOMPRESSED = 256 * 1024 * 1024;
/** Most entries one archive may hold. */
export const ZIP_MAX_ENTRIES = 20_000;

const END_OF_DIRECTORY = 0x06054b50;
const DIRECTORY_ENTRY = 0x02014b50;
const END_RECORD_SIZE = 22;
const MAX_COMMENT = 0xffff;
const ZIP64_MARK = 0xffffffff;

function fail(reason: string): never {
  throw new Error(`Ikke et læsbart zip-arkiv: ${reason}`);
}

/**
 * Throws unless `bytes` is a zip archive whose central directory declares at
 * most ZIP_MAX_ENTRIES entries and ZIP_MAX_UNCOMPRESSED bytes in all. Archives
 * in the 64-bit format are refused: no document is that large.
 */
export function checkZipSizes(bytes: Uint8Array): void {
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
  const entries = view.getUint16(end + 10, true);
  const directoryOffset = view.getUint32(end + 16, true);
  if (entries === 0xffff || directoryOffset === ZIP64_MARK) fail('for stort');
  if (entries > ZIP_MAX_ENTRIES) fail('for mange filer');
  let at = directoryOffset;
  let total = 0;
  for (let index = 0; index < entries; index++) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== DIRECTORY_ENTRY) fail('ødelagt mappe');
    const uncompressed = view.getUint32(at + 24, true);
    if (uncompressed === ZIP64_MARK) fail('for stort');
    total += uncompressed;
    if (total > ZIP_MAX_UNCOMPRESSED) fail('pakker ud til mere end 256 MB');
    at += 46 + view.getUint16(at + 28, true) + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
  }
}
