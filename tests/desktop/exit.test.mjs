// Quitting never loses what was typed: the exit handshake on the real binary.
// Groups: before the page is ready (quit at once); after it, for each way to
// quit (pending autosave written, then exit 0; a frozen page ended by the
// watchdog after 6 s); a slow flush (one flush request for three quits, cut
// off after 4 s); the signals go through the same handshake.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';
import { describe, test } from 'node:test';

import {
  BINARY,
  TEST_TOOLS,
  appPids,
  focusAppWindow,
  launchBinary,
  makeDataHome,
  removeDataHome,
  sleep,
  sqlite,
  startApp,
  waitFor,
  waitForCloseGuard,
  xdotool,
} from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { startedWebProcess } from './webProcess.mjs';

const execFileAsync = promisify(execFile);
const WATCHDOG_MS = 6000;

const shared = sharedDisplay('tavrun-exit-');

/** Ctrl+Q to the app's window, through the X server like a real key press; 0 times only focuses it. */
async function pressCtrlQ(times = 1) {
  await focusAppWindow(shared.display);
  // No window named: xdotool types through XTEST into the focused window.
  if (times > 0) await xdotool(shared.display, ['key', '--delay', '80', ...Array.from({ length: times }, () => 'ctrl+q')]);
}

/** The window's close button, pressed as a window manager would press it. */
async function pressCloseButton() {
  const helper = path.join(TEST_TOOLS, 'close_window');
  const { stdout } = await xdotool(shared.display, ['search', '--sync', '--onlyvisible', '--name', '^TAVRUN$']);
  await execFileAsync(helper, [stdout.trim().split('\n')[0]], { env: shared.display.env });
}

/** The ways to quit a running app: the shortcut, the window's close button, and the system. */
const QUITS = [
  { way: 'Ctrl+Q', name: 'ctrl-q', quit: () => pressCtrlQ() },
  { way: 'the close button', name: 'close-button', quit: () => pressCloseButton() },
  {
    way: 'SIGTERM',
    name: 'sigterm',
    quit: async (app) => {
      const [pid] = await app.pids();
      process.kill(pid, 'SIGTERM');
    },
  },
];

/**
 * WebKitWebDriver starts the browser itself, so its exit code is out of reach;
 * this wrapper runs the real binary and writes the code to a file.
 */
async function exitRecorder(name) {
  const script = path.join(shared.scratch, `${name}.sh`);
  const codeFile = path.join(shared.scratch, `${name}.code`);
  await writeFile(script, `#!/bin/sh\n"${BINARY}" "$@"\necho $? > "${codeFile}"\n`, { mode: 0o755 });
  return {
    binary: script,
    exited: () =>
      waitFor(() => readFile(codeFile, 'utf8').then((text) => ({ code: Number(text.trim()) }), () => null), {
        what: 'the exit code',
        timeout: 20000,
        interval: 25,
      }),
  };
}

/** Starts the app under WebDriver and waits until the page's guard is in place. */
async function startGuardedApp(name) {
  const recorder = await exitRecorder(name);
  const app = await startApp(shared.display, { binary: recorder.binary });
  await waitFor(() => app.execute('return !!window.__TAVRUN_AUTOMATION__ && !!window.__TAVRUN_IPC__;'), {
    what: 'the automation hooks',
  });
  await waitForCloseGuard(app);
  return { app, recorder };
}

/** Milliseconds from `start` until the recorder sees the exit, and the code. */
async function exitAfter(recorder, start) {
  const { code } = await recorder.exited();
  return { code, elapsed: Date.now() - start };
}

/** The page's process, the moment it exists; null when the app is gone first or starts none in time. */
async function webProcessWhenStarted(pid, timeout = 10000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const web = await startedWebProcess(pid);
    if (web !== null || !existsSync(`/proc/${pid}`)) return web;
  }
  return null;
}

/**
 * Leaves a note's text waiting in an autosave, as the note editor does,
 * with a pause far longer than the test, so only the quit can save it. The
 * save is the data layer's own saveNoteContent. Answers the note's id.
 */
async function scheduleUnsavedNote(app, text) {
  const result = await app.executeAsync(`
    const [text, done] = arguments;
    (async () => {
      const { Autosave, loadData } = window.__TAVRUN_AUTOMATION__;
      const data = await loadData();
      const education = await data.createEducation('Gymnasiet');
      const year = await data.createYear(education, '1.g');
      const subject = await data.createSubject(year, 'Dansk', 'mint', 'atom');
      const note = await data.createNote(subject, null);
      const autosave = new Autosave(
        (value) => data.saveNoteContent(note, JSON.stringify({ text: value }), value), 600000);
      autosave.attach();
      autosave.schedule(text);
      return { note, status: autosave.currentStatus };
    })().then(done, (e) => done({ error: String(e) }));`, text);
  assert.equal(result.status, 'pending', result.error);
  return result.note;
}

/** The note's text as tavrun.db holds it once the app has gone. */
async function savedNote(app, id) {
  const file = path.join(app.dataDir, 'tavrun.db');
  return sqlite(file, `SELECT content_text FROM note WHERE id = '${id}'`);
}

describe('before the page is ready', () => {
  test('Ctrl+Q ends the program at once with code 0', async () => {
    const dataHome = await makeDataHome();
    const { child, exited } = launchBinary(shared.display, { dataHome });
    // Stop the page's process the moment it exists, long before it can run the
    // interface (that takes it a few hundred milliseconds): the guard is never
    // installed. Had it been, the quit would wait for the frozen page until the
    // watchdog (6 s).
    const web = await webProcessWhenStarted(child.pid);
    assert.ok(web, 'the app started no web process');
    process.kill(web, 'SIGSTOP');
    try {
      await pressCtrlQ();
      const start = Date.now();
      const { code, signal } = await exited;
      assert.equal(signal, null);
      assert.equal(code, 0);
      assert.ok(Date.now() - start < 2000, `took ${Date.now() - start} ms`);
    } finally {
      try {
        process.kill(web, 'SIGKILL');
      } catch {
        // Gone with the app.
      }
      await removeDataHome(dataHome);
    }
  });
});

describe('after the page is ready', () => {
  for (const { way, name, quit } of QUITS) {
    test(`a value waiting in an autosave is written on ${way}, then the program exits 0`, async () => {
      const { app, recorder } = await startGuardedApp(`pending-${name}`);
      try {
        const note = await scheduleUnsavedNote(app, `skrevet lige før ${way}`);
        const start = Date.now();
        await quit(app);
        const { code, elapsed } = await exitAfter(recorder, start);
        assert.equal(code, 0);
        assert.ok(elapsed < WATCHDOG_MS / 2, `took ${elapsed} ms`);
        assert.equal(await savedNote(app, note), `skrevet lige før ${way}`);
      } finally {
        await app.stop({ removeData: true });
      }
    });

    test(`with the page frozen, the program ends about 6 s after ${way}`, async () => {
      const { app, recorder } = await startGuardedApp(`frozen-${name}`);
      try {
        await app.execute('setTimeout(() => { for (;;) {} }, 50);');
        await sleep(300);
        const start = Date.now();
        await quit(app);
        const { code, elapsed } = await exitAfter(recorder, start);
        assert.equal(code, 0);
        assert.ok(elapsed >= WATCHDOG_MS - 200 && elapsed < WATCHDOG_MS + 2500, `took ${elapsed} ms`);
      } finally {
        await app.stop({ removeData: true });
      }
    });
  }

  test('three quick Ctrl+Q give one flush request, the page never sees them, and a slow flush is cut off after 4 s', async () => {
    const { app, recorder } = await startGuardedApp('three-quits');
    try {
      await app.execute(`
        window.__flushRequests = 0;
        window.__keys = [];
        // The Control key alone may reach the page; the Q with it must not.
        window.addEventListener('keydown', (e) => {
          if (e.key !== 'Control') window.__keys.push((e.ctrlKey ? 'ctrl+' : '') + e.key);
        }, true);
        window.__TAVRUN_IPC__.listen('tavrun://flush-and-exit', () => { window.__flushRequests += 1; });
        // A flush that never ends: the page stops waiting after 4 s.
        window.__TAVRUN_AUTOMATION__.AUTOSAVE_FLUSHERS.add(() => new Promise(() => {}));`);
      // The page has the keyboard: a plain key reaches it.
      await pressCtrlQ(0);
      await xdotool(shared.display, ['key', 'x']);
      await waitFor(() => app.execute('return window.__keys.includes("x");'), { what: 'the page to see a key' });

      const start = Date.now();
      await pressCtrlQ(3);
      await sleep(1000);
      assert.equal(await app.execute('return window.__flushRequests;'), 1);
      assert.deepEqual(await app.execute('return window.__keys;'), ['x']);
      const { code, elapsed } = await exitAfter(recorder, start);
      assert.equal(code, 0);
      assert.ok(elapsed >= 3800 && elapsed < WATCHDOG_MS - 500, `took ${elapsed} ms`);
    } finally {
      await app.stop({ removeData: true });
    }
  });

  for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
    test(`${signal} goes through the same handshake`, async () => {
      const { app, recorder } = await startGuardedApp(signal);
      try {
        await app.execute(`
          window.__flushRequests = 0;
          window.__TAVRUN_IPC__.listen('tavrun://flush-and-exit', () => { window.__flushRequests += 1; });
          window.__TAVRUN_AUTOMATION__.AUTOSAVE_FLUSHERS.add(() => new Promise((resolve) => setTimeout(resolve, 1500)));`);
        const [pid] = await app.pids();
        const start = Date.now();
        process.kill(pid, signal);
        await sleep(500);
        // Still alive and flushing: the signal did not end it on the spot.
        assert.deepEqual(await appPids(app.dataHome), [pid]);
        assert.equal(await app.execute('return window.__flushRequests;'), 1);
        const { code, elapsed } = await exitAfter(recorder, start);
        assert.equal(code, 0);
        assert.ok(elapsed >= 1400 && elapsed < WATCHDOG_MS - 1000, `took ${elapsed} ms`);
      } finally {
        await app.stop({ removeData: true });
      }
    });
  }

});
