// The preview after the browser is closed and started again on the same
// profile, as a student finds it the next morning: a sheet typed in the page
// and a picture attached to it are there, the picture with its own bytes.
// (A reload keeps the page's process; this starts a new one.)
import assert from 'node:assert/strict';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { chromium } from 'playwright-core';
import { CHROMIUM, DIST, startPastGuide, waitForShell, waitUntilEqual } from './harness.mjs';
import { serveDirectory } from './server.mjs';
import { startWithSubject } from './seed.mjs';

// A 1×1 red PNG.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==',
  'base64',
);

const cell = (page, name) => page.locator(`[data-cell="${name}"]`);

describe('the preview after a browser restart', () => {
  let server;
  let profile;
  before(async () => {
    server = await serveDirectory(DIST);
    profile = await mkdtemp(path.join(os.tmpdir(), 'tavrun-profile-'));
  });
  after(async () => {
    await server?.close();
    await rm(profile, { recursive: true, force: true });
  });

  // One server for both starts, so the page's origin (and its storage) is the same.
  async function startBrowser() {
    const context = await chromium.launchPersistentContext(profile, { executablePath: CHROMIUM, headless: true, args: ['--disable-gpu', '--no-first-run'] });
    await startPastGuide(context);
    return context;
  }

  it('keeps a typed sheet and the bytes of a picture attached to it', async () => {
    let context = await startBrowser();
    let address;
    try {
      const page = await startWithSubject({ url: server.url, newPage: () => context.newPage() }, 'Fysik');
      await page.goto(new URL('#/', page.url()).href);
      await page.locator('.quick-actions').getByRole('button', { name: 'Ny note' }).click();
      await page.getByRole('dialog', { name: 'Ny note' }).getByRole('group', { name: 'Type' }).getByRole('button', { name: /^Ark/ }).click();
      const dialog = page.getByRole('dialog', { name: 'Nyt ark' });
      await dialog.getByLabel('Titel').fill('Målinger');
      await dialog.getByRole('button', { name: 'Opret og åbn' }).click();
      await dialog.waitFor({ state: 'detached' });
      await cell(page, 'A1').click();
      await page.keyboard.type('=2,5*4');
      await page.keyboard.press('Enter');
      const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByRole('button', { name: 'Vedhæft filer' }).click()]);
      await chooser.setFiles({ name: 'forsøg.png', mimeType: 'image/png', buffer: PNG });
      await page.getByText('forsøg.png').waitFor();
      // Closing the browser does not wait for a save still on its way: wait for the stored formula.
      const storedFormula = () =>
        page.evaluate(async () => {
          const data = await window.__TAVRUN_AUTOMATION__.loadData();
          const [note] = await data.query("SELECT content_json FROM note WHERE title = 'Målinger'");
          return note.content_json.includes('=2,5*4');
        });
      await waitUntilEqual(storedFormula, true, 'the stored sheet');
      address = page.url();
    } finally {
      await context.close();
    }

    context = await startBrowser();
    try {
      const page = await context.newPage();
      await page.goto(address);
      await waitForShell(page);
      await cell(page, 'A1').waitFor();
      assert.equal(await cell(page, 'A1').textContent(), '10');
      assert.equal(await cell(page, 'A1').getAttribute('title'), '=2,5*4');
      await page.getByText('forsøg.png').waitFor();
      const stored = await page.evaluate(async () => {
        const values = await new Promise((resolve, reject) => {
          const request = indexedDB.open('tavrun-preview');
          request.onerror = () => reject(request.error);
          request.onsuccess = () => {
            const all = request.result.transaction('files').objectStore('files').getAll();
            all.onsuccess = () => resolve(all.result);
            all.onerror = () => reject(all.error);
          };
        });
        const bytes = await Promise.all(values.map(async (value) => new Uint8Array(value instanceof Blob ? await value.arrayBuffer() : value)));
        return bytes.map((each) => Array.from(each));
      });
      assert.deepEqual(stored, [Array.from(PNG)]);
    } finally {
      await context.close();
    }
  });
});
