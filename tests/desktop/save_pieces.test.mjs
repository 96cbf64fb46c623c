// A save the page began and can no longer end, in the real window: a reload,
// the app quitting or the page's process ending removes the file it was
// writing beside the chosen place, and nothing appears there.
import assert from 'node:assert/strict';
import { mkdir, readdir } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { focusAppWindow, quitWithCtrlQ, startApp, waitFor, waitForCloseGuard } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { webProcessOf } from './webProcess.mjs';

const shared = sharedDisplay('tavrun-save-pieces-');

/** A new folder `name` and the app, whose save dialog answers a file in it. */
async function appSavingInto(name) {
  const folder = path.join(shared.scratch, name);
  await mkdir(folder);
  const app = await startApp(shared.display, { args: [`--test-save-as=${path.join(folder, 'Halv')}`] });
  return { app, folder };
}

/** Begins a save into `folder`, sends one piece and leaves it open. */
async function leaveASaveOpen(app, folder) {
  const failure = await app.executeAsync(`
    const done = arguments[arguments.length - 1];
    const ipc = window.__TAVRUN_IPC__;
    ipc.invoke('save_begin', new Uint8Array(), { 'x-name': 'Halv', 'x-ext': 'pdf', 'x-label': 'PDF' })
      .then((save) => ipc.invoke('save_part', new Uint8Array(70000).fill(37), { 'x-save': String(save) }))
      .then(() => done(null), (error) => done(JSON.stringify(error)));`);
  assert.equal(failure, null);
  const names = await readdir(folder);
  assert.equal(names.length, 1, names.join(', '));
  assert.match(names[0], /^\.tavrun-[0-9a-f]{16}\.tmp$/);
}

test('a reload and a quit each leave nothing of a save the page had begun', async () => {
  const { app, folder } = await appSavingInto('Mappe');
  try {
    await leaveASaveOpen(app, folder);
    await app.execute('location.reload();');
    await waitFor(async () => (await readdir(folder)).length === 0, { what: 'the temporary file to go after the reload', timeout: 20000 });
    await waitFor(() => app.execute('return document.documentElement.dataset.rendered === "true";'), {
      what: 'the page after the reload',
      timeout: 20000,
    });
    await leaveASaveOpen(app, folder);
    await waitForCloseGuard(app);
    await focusAppWindow(shared.display);
    await quitWithCtrlQ(shared.display, app);
  } finally {
    await app.stop({ removeData: true });
  }
  assert.deepEqual(await readdir(folder), [], 'nothing left after the quit');
});

test('a page whose process ends leaves nothing of the save it had begun', async () => {
  const { app, folder } = await appSavingInto('Nedbrud');
  try {
    await leaveASaveOpen(app, folder);
    const [hostPid] = await app.pids();
    process.kill(await webProcessOf(hostPid), 'SIGKILL');
    await waitFor(async () => (await readdir(folder)).length === 0, { what: 'the temporary file to go after the crash', timeout: 20000 });
    // The automation session went with the page, and how the app ends is no matter here.
    process.kill(hostPid, 'SIGKILL');
  } finally {
    await app.stop({ removeData: true });
  }
});
