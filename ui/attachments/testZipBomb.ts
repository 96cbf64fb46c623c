// Test fixture: a zip archive that really inflates as far as it declares.
import { deflateRawSync } from 'node:zlib';

// A real zip bomb: one entry that inflates to 1 GiB of zeros from about a
// megabyte. Once the window is all zeros, every further MiB deflates to the
// same bytes (a zero dictionary stands for that window), so they repeat.
// `declares` is the size its headers claim, by default the true one.
export function zipBomb(name: string, mebibytes: number, declares = mebibytes * (1 << 20)): Uint8Array {
  const mib = Buffer.alloc(1 << 20);
  const first = deflateRawSync(mib, { finishFlush: 2 /* Z_SYNC_FLUSH */ });
  const next = deflateRawSync(mib, { finishFlush: 2, dictionary: Buffer.alloc(32 * 1024) });
  const data = Buffer.concat([first, ...Array(mebibytes - 1).fill(next), Buffer.from([0x03, 0x00])]);
  const size = declares;
  const fileName = Buffer.from(name);
  const local = Buffer.alloc(30);
  local.writeUInt32LE(0x04034b50, 0);
  local.writeUInt16LE(20, 4);
  local.writeUInt16LE(8, 8);
  local.writeUInt32LE(data.length, 18);
  local.writeUInt32LE(size >>> 0, 22);
  local.writeUInt16LE(fileName.length, 26);
  const central = Buffer.alloc(46);
  central.writeUInt32LE(0x02014b50, 0);
  central.writeUInt16LE(20, 4);
  central.writeUInt16LE(20, 6);
  central.writeUInt16LE(8, 10);
  central.writeUInt32LE(data.length, 20);
  central.writeUInt32LE(size >>> 0, 24);
  central.writeUInt16LE(fileName.length, 28);
  const directoryOffset = local.length + fileName.length + data.length;
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(1, 8);
  end.writeUInt16LE(1, 10);
  end.writeUInt32LE(central.length + fileName.length, 12);
  end.writeUInt32LE(directoryOffset, 16);
  return new Uint8Array(Buffer.concat([local, fileName, data, central, fileName, end]));
}
