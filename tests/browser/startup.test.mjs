// Start-up states in the preview: a database from a newer version shows only
// the failure screen and is left exactly as it was.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { it } from 'node:test';
import { describeInBrowser } from './harness.mjs';

const require = createRequire(import.meta.url);

/** The bytes of an empty database file that says it has schema `version`. */
async function databaseWithVersion(version) {
  const initSqlJs = require('sql.js');
  const SQL = await initSqlJs();
  const database = new SQL.Database();
  database.run(`PRAGMA user_version = ${version}`);
  const bytes = Array.from(database.export());
  database.close();
  return bytes;
}

/** Runs in the page: reads or writes the stored preview database file. */
function previewFile(bytes) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('tavrun-preview', 1);
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const transaction = request.result.transaction('db', bytes ? 'readwrite' : 'readonly');
      const store = transaction.objectStore('db');
      const action = bytes ? store.put(new Uint8Array(bytes), 'main') : store.get('main');
      transaction.oncomplete = () => {
        request.result.close();
        resolve(bytes ? null : Array.from(action.result ?? []));
      };
      transaction.onerror = () => reject(transaction.error);
    };
  });
}

describeInBrowser('start-up', (app) => {
  it('a newer database shows the failure screen, mounts no frame and is not changed', async () => {
    const page = await app.open();
    const newer = await databaseWithVersion(99);
    await page.evaluate(previewFile, newer);
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.rendered === 'true');
    await page.getByRole('alert').waitFor();
    assert.equal(await page.getByRole('navigation').count(), 0);
    assert.equal(await page.getByTitle('Skift uddannelse', { exact: true }).count(), 0);
    assert.deepEqual(await page.evaluate(previewFile, null), newer);
  });
});
