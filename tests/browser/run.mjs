// Runs every browser test file (tests/browser/*.spec.mjs) against the built
// preview in dist/. Build first: npm run build. Filter by name: run.mjs shell
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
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
const only = process.argv.slice(2);
const files = readdirSync(here)
  .filter((name) => name.endsWith('.spec.mjs'))
  .filter((name) => only.length === 0 || only.some((part) => name.includes(part)))
  .sort()
  .map((name) => path.join(here, name));
let failed = 0;
for (const file of files) {
  console.log(`# ${path.basename(file)}`);
  const result = spawnSync(process.execPath, ['--test', file], { stdio: 'inherit' });
  if (result.status !== 0) failed += 1;
}
process.exit(failed === 0 ? 0 : 1);
