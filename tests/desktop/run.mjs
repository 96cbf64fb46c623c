// Runs every desktop end-to-end test file against the built binary.
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { BINARY } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
if (!existsSync(BINARY)) {
  console.error(`Desktop tests need the built app at ${BINARY} (cmake --build build).`);
  process.exit(1);
}
const only = process.argv.slice(2);
const files = readdirSync(here)
  .filter((name) => name.endsWith('.test.mjs'))
  .filter((name) => only.length === 0 || only.some((part) => name.includes(part)))
  .sort()
  .map((name) => path.join(here, name));
// One file at a time: each starts its own X server and app windows.
let failed = 0;
for (const file of files) {
  console.log(`# ${path.basename(file)}`);
  const result = spawnSync(process.execPath, ['--test', file], { stdio: 'inherit' });
  if (result.status !== 0) failed += 1;
}
process.exit(failed === 0 ? 0 : 1);
