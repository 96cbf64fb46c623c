// For Vitest suites only (never imported by the app): files converted by
// LibreOffice headless, a program written by nobody here. All files of one
// call go through one start of the program, which is what takes the time.

import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

/**
 * The files (name to text or bytes) converted to `format`, by their names
 * with the new extension. Fails, never skips, when LibreOffice is missing.
 */
export async function convertWithLibreOffice(files: Record<string, string | Uint8Array>, format: string): Promise<Record<string, Uint8Array>> {
  const dir = await mkdtemp(path.join(tmpdir(), 'tavrun-lo-'));
  try {
    const inputs = Object.keys(files).map((name) => path.join(dir, name));
    await Promise.all(Object.entries(files).map(([name, data]) => writeFile(path.join(dir, name), data)));
    const out = path.join(dir, 'out');
    try {
      // The profile lives in HOME; a fresh one per call keeps parallel runs apart.
      await run('soffice', ['--headless', '--norestore', '--convert-to', format, '--outdir', out, ...inputs], {
        env: { ...process.env, HOME: dir },
        timeout: 180_000,
      });
    } catch (error) {
      if ((error as NodeJS.ErrnoException).code === 'ENOENT') {
        throw new Error('LibreOffice (soffice) is not installed: run scripts/setup.sh, which installs libreoffice-calc-nogui');
      }
      throw error;
    }
    const converted: Record<string, Uint8Array> = {};
    for (const name of Object.keys(files)) {
      const target = `${name.replace(/\.[^.]+$/, '')}.${format.split(':')[0]}`;
      converted[target] = new Uint8Array(await readFile(path.join(out, target)));
    }
    return converted;
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}
