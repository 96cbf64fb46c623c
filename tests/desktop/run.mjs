// Runs every desktop end-to-end test file against the built binary.
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { runTestFiles } from '../run-files.mjs';
import { BINARY } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
if (!existsSync(BINARY)) {
  console.error(`Desktop tests need the built app at ${BINARY} (cmake --build build).`);
  process.exit(1);
}
process.exit(runTestFiles(here, '.test.mjs'));
