// A start that must stop before its window: with a display the student sees
// the reason in a message box, and the program ends with a failure code only
// once the box is closed; without a display it only prints.
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { promisify } from 'node:util';

import {
  BINARY,
  IDENTIFIER,
  TEST_TOOLS,
  launchBinary,
  makeDataHome,
  removeDataHome,
  screenshot,
  sleep,
  xdotool,
} from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';

const execFileAsync = promisify(execFile);
const LOG_LINE = /^error while building TAVRUN: .+dk\.belkar\.tavrun is not a folder$/m;

const shared = sharedDisplay();

/** A data home whose data folder path is taken by a file. */
async function dataHomeWithAFileInTheWay() {
  const dataHome = await makeDataHome();
  await writeFile(path.join(dataHome, IDENTIFIER), 'ikke en mappe');
  return dataHome;
}

test('a data folder path that is a file shows the reason and exits non-zero once it is closed', async () => {
  const dataHome = await dataHomeWithAFileInTheWay();
  const app = launchBinary(shared.display, { dataHome });
  try {
    // The box's own title; the reason in it is checked beside the texts in the host tests.
    const search = ['search', '--sync', '--onlyvisible', '--name', '^TAVRUN må stoppe$'];
    const { stdout } = await xdotool(shared.display, search, { timeout: 15000 });
    const [dialog] = stdout.trim().split('\n');
    await screenshot(shared.display, 'fatal-start');
    assert.match(app.output(), LOG_LINE);
    // The box stays until it is closed; the program waits for it.
    await sleep(300);
    assert.equal(app.child.exitCode, null, app.output());
    await execFileAsync(path.join(TEST_TOOLS, 'close_window'), [dialog], { env: shared.display.env });
    const ended = await app.exited;
    assert.equal(ended.code, 1, ended.output);
  } finally {
    app.child.kill('SIGKILL');
    await removeDataHome(dataHome);
  }
});

test('without a display the same stop only prints and exits', async () => {
  const dataHome = await dataHomeWithAFileInTheWay();
  const env = { ...process.env, XDG_DATA_HOME: dataHome };
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  const child = spawn(BINARY, [], { env, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stderr.on('data', (chunk) => (output += chunk));
  const code = await new Promise((resolve) => child.on('exit', resolve));
  await removeDataHome(dataHome);
  assert.equal(code, 1, output);
  assert.match(output, LOG_LINE);
});
