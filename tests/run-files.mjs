// Runs the test files of one folder one at a time (each may start its own
// display or browser), each under Node's test runner. Arguments filter by
// name: `run.mjs shell` runs only files whose name holds "shell".
import { spawnSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import path from 'node:path';

export function runTestFiles(folder, suffix, filters = process.argv.slice(2)) {
  const files = readdirSync(folder)
    .filter((name) => name.endsWith(suffix))
    .filter((name) => filters.length === 0 || filters.some((part) => name.includes(part)))
    .sort();
  let failed = 0;
  for (const name of files) {
    console.log(`# ${name}`);
    const result = spawnSync(process.execPath, ['--test', path.join(folder, name)], { stdio: 'inherit' });
    if (result.status !== 0) failed += 1;
  }
  return failed === 0 ? 0 : 1;
}
