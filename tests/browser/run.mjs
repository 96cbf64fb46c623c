// Runs every browser test file (tests/browser/*.test.mjs) against the built
// preview in dist/. Build first: npm run build. Filter by name: run.mjs shell
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { runTestFiles } from '../run-files.mjs';
import { CHROMIUM, DIST } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
if (!existsSync(path.join(DIST, 'index.html'))) {
  console.error(`Browser tests need the built preview in ${DIST} (npm run build).`);
  process.exit(1);
}
if (!existsSync(CHROMIUM)) {
  console.error(`Browser tests need chromium at ${CHROMIUM}.`);
  process.exit(1);
}
process.exit(runTestFiles(here, '.test.mjs'));
