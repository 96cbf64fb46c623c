// Properties of the import tree over generated paths, as an archive or a
// folder may name its files: separators of both kinds, ".", "..", blanks,
// absolute paths, decomposed letters and control characters. No entry
// escapes its root: every folder and name is one plain part, never empty,
// "." or "..", in one Unicode form. Fixed seed, so a failure is the same on
// every run.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { buildImportTree, type SourceFile } from './importTree';

const RUNS = { seed: 20270103, numRuns: 300 };

const part = fc.oneof(
  fc.constantFrom('..', '.', '', ' ', ' .. ', 'Skole', 'Dansk', 'a\u030a', 'å', '__MACOSX', '.DS_Store', '~$x.docx', 'C:', 'x\0y', '\r'),
  fc.string({ maxLength: 5 }),
);
const path = fc.tuple(fc.constantFrom('', '/', '\\', '../', '/etc/'), fc.array(part, { maxLength: 5 }), fc.array(fc.constantFrom('/', '\\'), { minLength: 5, maxLength: 5 })).map(
  ([start, parts, separators]) => start + parts.map((p, i) => (i ? separators[i % 5] : '') + p).join(''),
);
const source = (p: string): SourceFile => ({ path: p, size: 1, read: () => Promise.reject(new Error('not read here')) });

describe('the import tree over generated paths', () => {
  it('keeps every entry inside its root, each part plain and in one form', () => {
    fc.assert(
      fc.property(fc.array(path, { maxLength: 8 }), fc.string({ maxLength: 6 }), (paths, fallback) => {
        const tree = buildImportTree(paths.map(source), fallback);
        for (const entry of tree.entries) {
          for (const p of [...entry.dirs, entry.name]) {
            expect(['', '.', '..']).not.toContain(p);
            expect(p).not.toMatch(/[/\\]/);
            expect(p).toBe(p.normalize('NFC').trim());
          }
        }
      }),
      RUNS,
    );
  });
});
