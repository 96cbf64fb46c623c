// Pieces of a file or a stream made one after another, joined into one buffer.

/** `parts` one after another at the start of `into` (a new buffer of their size without it); answers that filled stretch. */
export function joinBytes(parts: readonly Uint8Array[], into?: Uint8Array): Uint8Array {
  const size = parts.reduce((sum, part) => sum + part.length, 0);
  const out = into ? into.subarray(0, size) : new Uint8Array(size);
  let offset = 0;
  for (const part of parts) {
    out.set(part, offset);
    offset += part.length;
  }
  return out;
}
