// Starts the real desktop binary under its own Xvfb, driven by WebKitWebDriver,
// with a private data folder per test.
import { spawn, execFile } from 'node:child_process';
import { lstat, mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { guideDoneDatabase } from '../guideDone.mjs';
import { sleep, waitFor } from '../poll.mjs';
import { WebDriverClient } from './webdriver.mjs';

const execFileAsync = promisify(execFile);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export const BINARY = process.env.TAVRUN_BINARY ?? path.join(root, 'build/src/tavrun');
// Small programs the tests drive the X server with, built beside the tests.
export const TEST_TOOLS = process.env.TAVRUN_TEST_TOOLS ?? path.join(root, 'build/tests');
export const IDENTIFIER = 'dk.belkar.tavrun';
export const SCREEN = { width: 1440, height: 900 };
// Screenshots outlive the test's data folder, so a person can look at them.
export const SHOTS_DIR = process.env.TAVRUN_SCREENSHOTS ?? path.join(root, 'build/e2e-screenshots');

export { sleep, waitFor };

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

/**
 * An X server of our own, so tests never touch the user's display. It never
 * resets: by default an X server resets when its last client leaves, and a
 * client connecting meanwhile is turned away, as the app is when it starts
 * itself again in place (its old image was the display's only client).
 */
export async function startDisplay({ width = SCREEN.width, height = SCREEN.height } = {}) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  });
  const number = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.trim());
    });
    xvfb.on('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
  });
  const env = { ...process.env, DISPLAY: `:${number}`, WEBKIT_DISABLE_COMPOSITING_MODE: '1' };
  delete env.WAYLAND_DISPLAY;
  return {
    env,
    display: `:${number}`,
    async stop() {
      xvfb.kill('SIGTERM');
      await new Promise((resolve) => (xvfb.exitCode !== null ? resolve() : xvfb.once('exit', resolve)));
    },
  };
}

/**
 * A window manager on `display` (Debian's openbox): without one, a window
 * asking for full screen stays as it is. Answers its stop.
 */
export async function startWindowManager(display) {
  const wm = spawn('openbox', ['--sm-disable'], { env: display.env, stdio: 'ignore' });
  let failed = null;
  wm.on('error', (error) => (failed = error));
  const exited = new Promise((resolve) => wm.once('close', resolve));
  // It owns the screen once it has set its check window on the root.
  await waitFor(
    async () => {
      if (failed) throw new Error(`openbox could not start (scripts/setup.sh installs it): ${failed.message}`);
      return /window id/.test((await execFileAsync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env: display.env })).stdout);
    },
    { what: 'the window manager', timeout: 10000 },
  );
  return async () => {
    wm.kill('SIGTERM');
    await exited;
  };
}

/** What the sqlite3 command prints for `sql` run on `file`, trimmed: the test's look at a database from outside. */
export async function sqlite(file, sql) {
  return (await execFileAsync('sqlite3', [file, sql])).stdout.trim();
}

/** Runs xdotool on `display`; keys and text go through XTEST to the focused window. */
export function xdotool(display, args, options = {}) {
  return execFileAsync('xdotool', args, { ...options, env: display.env });
}

/** Gives the app's window the keyboard, as a student's click on it would. */
export function focusAppWindow(display) {
  return xdotool(display, ['search', '--sync', '--onlyvisible', '--name', '^TAVRUN$', 'windowfocus', '--sync']);
}

export async function makeDataHome() {
  return mkdtemp(path.join(tmpdir(), 'tavrun-e2e-'));
}

/** Pids of the processes started with `dataHome` as their data folder whose name `wanted` accepts. */
async function pidsOfDataHome(dataHome, wanted) {
  const variable = `XDG_DATA_HOME=${dataHome}`;
  const pids = [];
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (!wanted((await readFile(`/proc/${entry}/comm`, 'utf8')).trim())) continue;
      const environ = (await readFile(`/proc/${entry}/environ`, 'utf8')).split('\0');
      if (environ.includes(variable)) pids.push(Number(entry));
    } catch {
      // The process ended while we looked.
    }
  }
  return pids;
}

/** Pids of the host processes whose data folder lies under `dataHome`. */
export function appPids(dataHome) {
  return pidsOfDataHome(dataHome, (name) => name === 'tavrun');
}

/**
 * Removes a test's data folder once nothing started for it is left: the web
 * view's own processes and the driver outlive the host by a moment and may
 * still write there, which would make the removal fail half-way.
 */
export async function removeDataHome(dataHome) {
  await waitFor(async () => (await pidsOfDataHome(dataHome, () => true)).length === 0, {
    what: `every process of ${dataHome} to end`,
    timeout: 15000,
  });
  await rm(dataHome, { recursive: true, force: true });
}

function appEnv(display, dataHome) {
  return { ...display.env, XDG_DATA_HOME: dataHome };
}

/** Starts the binary directly, without WebDriver. */
export function launchBinary(display, { dataHome, args = [] } = {}) {
  const child = spawn(BINARY, args, { env: appEnv(display, dataHome), stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (chunk) => (output += chunk));
  child.stderr.on('data', (chunk) => (output += chunk));
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal, output })));
  return { child, exited, output: () => output };
}

/** Takes a picture of the whole X screen (WebDriver's own screenshot hangs under Xvfb). */
export async function screenshot(display, name) {
  await mkdir(SHOTS_DIR, { recursive: true });
  const file = path.join(SHOTS_DIR, `${name}.png`);
  await execFileAsync('import', ['-display', display.display, '-window', 'root', file]);
  return file;
}

/**
 * Puts a database past the first-start guide where the app will look for its
 * database, when there is none yet; a data folder that is something else
 * than a folder is left for the app to meet as it is.
 */
async function startPastGuide(dataHome) {
  const dataDir = path.join(dataHome, IDENTIFIER);
  const kind = await lstat(dataDir).catch(() => null);
  if (kind && !kind.isDirectory()) return;
  await mkdir(dataDir, { recursive: true, mode: 0o700 });
  await writeFile(path.join(dataDir, 'tavrun.db'), await guideDoneDatabase(), { flag: 'wx' }).catch((error) => {
    if (error.code !== 'EEXIST') throw error;
  });
}

/**
 * The real app under WebKitWebDriver, with a fresh data folder unless one is
 * given. Its database starts past the first-start guide unless `firstStart`
 * is true or the folder holds one already.
 */
export async function startApp(display, { dataHome, args = [], waitRendered = true, binary = BINARY, firstStart = false } = {}) {
  dataHome ??= await makeDataHome();
  if (!firstStart) await startPastGuide(dataHome);
  const port = await freePort();
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: appEnv(display, dataHome),
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let driverLog = '';
  driverProcess.stderr.on('data', (chunk) => (driverLog += chunk));
  const client = new WebDriverClient(`http://127.0.0.1:${port}`);
  await waitFor(() => client.status().then(() => true), { what: 'WebKitWebDriver', timeout: 10000 });
  const session = await client.newSession({
    'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] },
  });
  await session.setTimeouts({ script: 30000 });
  if (waitRendered) {
    await waitFor(() => session.execute('return document.documentElement.dataset.rendered === "true";'), {
      what: 'the first screen',
      timeout: 20000,
    });
  }
  let shots = 0;
  return {
    session,
    dataHome,
    dataDir: path.join(dataHome, IDENTIFIER),
    driverLog: () => driverLog,
    execute: (script, ...a) => session.execute(script, ...a),
    executeAsync: (script, ...a) => session.executeAsync(script, ...a),
    title: () => session.title(),
    navigate: (url) => session.navigate(url),
    windowRect: () => session.windowRect(),
    pids: () => appPids(dataHome),
    screenshot: (name = `screen-${++shots}`) => screenshot(display, name),
    /** Ends the session; the app quits normally. Answers when no host process is left. */
    async stop({ removeData = false } = {}) {
      try {
        await session.delete();
      } catch {
        // The app may already be gone.
      }
      await waitFor(async () => (await appPids(dataHome)).length === 0, { what: 'the app to exit', timeout: 15000 });
      driverProcess.kill('SIGTERM');
      if (removeData) await removeDataHome(dataHome);
    },
  };
}

/** Quits `app` as a person does, with Ctrl+Q on `display`; answers when no host process is left. */
export async function quitWithCtrlQ(display, app) {
  await xdotool(display, ['key', 'ctrl+q']);
  await waitFor(async () => (await app.pids()).length === 0, { what: 'the app to quit', timeout: 15000 });
}

/** Answers once the host has acknowledged the page's exit handshake, so a quit asks the page first. */
export function waitForCloseGuard(app) {
  return waitFor(() => app.execute('return window.__TAVRUN_AUTOMATION__?.closeGuardInstalled() === true;'), {
    what: 'the exit handshake to be in place',
  });
}
