// Shared pieces of the browser tests: the built preview served on loopback,
// Debian's chromium through playwright-core, and a fresh browser context per
// test (so IndexedDB and local storage start empty).
//
//   import { describeInBrowser } from './harness.mjs';
//   describeInBrowser('shell', (app) => {
//     it('…', async () => { const page = await app.open(); … });
//   });
import { after, before, afterEach, describe } from 'node:test';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { waitFor, waitUntilEqual } from '../poll.mjs';
import { serveDirectory } from './server.mjs';
import { RECORD_TOASTS, SHOWN_TOASTS } from '../shownToasts.mjs';
import { guideDoneDatabase } from '../guideDone.mjs';

export { waitUntilEqual };

const here = path.dirname(fileURLToPath(import.meta.url));
// TAVRUN_DIST points the tests at another build folder.
export const DIST = path.resolve(process.env.TAVRUN_DIST || path.join(here, '../../dist'));
export const CHROMIUM = process.env.CHROMIUM_PATH || '/usr/bin/chromium';

const CHROMIUM_ARGS = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export function launchBrowser() {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS });
}

/**
 * Registers a suite with one server and one browser for the file; `app.open`
 * gives a page of a new context at the preview's first screen.
 */
export function describeInBrowser(name, body) {
  describe(name, () => {
    const app = new PreviewApp();
    before(() => app.start());
    afterEach(() => app.closeContexts());
    after(() => app.stop());
    body(app);
  });
}

export class PreviewApp {
  #server = null;
  #browser = null;
  #contexts = [];

  get url() {
    return this.#server.url;
  }

  async start() {
    if (!existsSync(path.join(DIST, 'index.html'))) {
      throw new Error(`No built preview in ${DIST}: run "npm run build" first.`);
    }
    this.#server = await serveDirectory(DIST);
    this.#browser = await launchBrowser();
  }

  async stop() {
    await this.closeContexts();
    await this.#browser?.close();
    await this.#server?.close();
  }

  async closeContexts() {
    const open = this.#contexts.splice(0);
    await Promise.all(open.map((context) => context.close()));
  }

  /**
   * A new context (empty storage) with one page; `init` runs before any page
   * script. `viewport` defaults to 1280 × 800; `reducedMotion` is the system's
   * motion preference the page sees. The database starts past the first-start
   * guide unless `firstStart` is true.
   */
  async newPage({ colorScheme = 'light', init, viewport = { width: 1280, height: 800 }, reducedMotion, firstStart = false } = {}) {
    const context = await this.#browser.newContext({ colorScheme, viewport, reducedMotion });
    this.#contexts.push(context);
    await context.addInitScript(RECORD_TOASTS);
    if (!firstStart) await startPastGuide(context);
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    if (process.env.THROTTLE) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: Number(process.env.THROTTLE) });
    }
    page.on('pageerror', (error) => console.error('[page error]', error.message));
    page.on('console', (message) => {
      if (message.type() === 'error') console.error('[page console]', message.text());
    });
    return page;
  }

  /** Opens the preview at `hash` (e.g. "#/plan") and waits until the frame is drawn. */
  async open(hash = '', options = {}) {
    const page = await this.newPage(options);
    await page.goto(this.url + hash);
    await waitForShell(page);
    return page;
  }
}

/**
 * Makes every fresh preview database of `context` start past the first-start
 * guide: before any page script runs, the stored file is put in place when
 * there is none. IndexedDB runs transactions on one store in the order they
 * were made, so the page's own first read, made later, finds it; a reload
 * finds a file and keeps it.
 */
export async function startPastGuide(context) {
  const bytes = Array.from(await guideDoneDatabase());
  await context.addInitScript((file) => {
    if (window.top !== window) return;
    let request;
    try {
      request = indexedDB.open('tavrun-preview');
    } catch {
      return; // A page without storage (about:blank).
    }
    request.onupgradeneeded = () => {
      for (const name of ['db', 'files']) {
        if (!request.result.objectStoreNames.contains(name)) request.result.createObjectStore(name);
      }
    };
    request.onsuccess = () => {
      const connection = request.result;
      const transaction = connection.transaction('db', 'readwrite');
      const store = transaction.objectStore('db');
      const existing = store.getKey('main');
      existing.onsuccess = () => {
        if (existing.result === undefined) store.put(new Uint8Array(file), 'main');
      };
      transaction.oncomplete = () => connection.close();
      transaction.onabort = () => connection.close();
    };
  }, bytes);
}

/** Waits for the start-up mark and for the ready frame (the top bar's switcher). */
export async function waitForShell(page) {
  await page.waitForFunction(() => document.documentElement.dataset.rendered === 'true');
  await page.getByTitle('Skift uddannelse', { exact: true }).waitFor();
}

/** The context switcher's button text, white space collapsed. */
export async function switcherText(page) {
  return (await page.getByTitle('Skift uddannelse', { exact: true }).innerText()).replace(/\s+/g, ' ').trim();
}

/** Waits until the switcher reads `expected`. */
export function waitForSwitcher(page, expected, timeout = 15000) {
  return waitUntilEqual(() => switcherText(page), expected, 'The switcher', timeout);
}

/** Creates an education (and optionally its first year) through the quick-create dialog. */
export async function createEducation(page, name, firstYear = '') {
  await page.getByTitle('Skift uddannelse', { exact: true }).click();
  await page.getByRole('dialog', { name: 'Skift uddannelse' }).getByRole('button', { name: 'Tilføj uddannelse' }).click();
  const dialog = page.getByRole('dialog', { name: 'Tilføj uddannelse' });
  await dialog.getByLabel('Navn på uddannelse').fill(name);
  if (firstYear) await dialog.getByLabel('Første skoleår').fill(firstYear);
  await dialog.getByRole('button', { name: 'Opret uddannelse' }).click();
  await dialog.waitFor({ state: 'detached' });
}

/** Adds a school year to the active education through the switcher's "+ Skoleår" chip. */
export async function createYear(page, name) {
  await page.getByTitle('Skift uddannelse', { exact: true }).click();
  await page.getByRole('dialog', { name: 'Skift uddannelse' }).getByRole('button', { name: '+ Skoleår' }).click();
  const prompt = page.getByRole('dialog', { name: /^Nyt skoleår i / });
  await prompt.getByLabel('Navn på skoleår').fill(name);
  await prompt.getByRole('button', { name: 'Opret skoleår' }).click();
  await prompt.waitFor({ state: 'detached' });
}

/** Whether `shown` holds `text` as Playwright's hasText reads it: any case, runs of white space as one. */
export function holds(shown, text) {
  const plain = (value) => value.replace(/\s+/g, ' ').trim().toLowerCase();
  return plain(shown).includes(plain(text));
}

/** The texts of every toast the page has shown. */
export function shownToasts(page) {
  return page.evaluate(SHOWN_TOASTS);
}

/**
 * Waits until the page has shown `times` toasts holding `text` since it
 * loaded, however briefly each stayed; a timeout names those shown.
 */
export async function toastShown(page, text, { times = 1, timeout = 15000 } = {}) {
  const count = async () => (await shownToasts(page)).filter((shown) => holds(shown, text)).length;
  try {
    await waitFor(async () => (await count()) >= times, { what: `the toast "${text}"`, timeout });
  } catch (error) {
    throw new Error(`${error.message}; toasts shown: ${JSON.stringify(await shownToasts(page))}`);
  }
}
