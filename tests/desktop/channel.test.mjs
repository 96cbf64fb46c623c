// The command channel from the page to the host, on the real binary.
// Groups: commands answer (JSON and bytes); messages without this run's key
// and plugin commands outside the grant are refused; links meant for a new
// window leave the window where it is; the window fits its monitor; a second
// start on the same data folder leaves one process.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { launchBinary, waitFor } from './harness.mjs';
import { inPage } from './ipc.mjs';
import { sharedApp } from './shared_app.mjs';

const shared = sharedApp();

describe('commands from the page', () => {
  test('an application command answers its value', async () => {
    assert.deepEqual(await inPage(shared.app, `return ipc.invoke('update_available', {});`), { value: false });
    // A fresh data folder holds at most the start's own automatic snapshot,
    // and each entry keeps the order of its keys across the channel.
    // The keys are read in the page: WebDriver's own transport does not keep their order.
    const { value: snapshots } = await inPage(
      shared.app,
      `const list = await ipc.invoke('backup_list', {});
       return list.map((entry) => ({ keys: Object.keys(entry), reason: entry.reason }));`,
    );
    assert.ok(Array.isArray(snapshots) && snapshots.length <= 1, JSON.stringify(snapshots));
    for (const entry of snapshots) assert.deepEqual(entry, { keys: ['name', 'created', 'reason', 'size'], reason: 'daily' });
  });

  test('a failing command rejects with its code and detail', async () => {
    assert.deepEqual(await inPage(shared.app, `return ipc.invoke('attachment_trash', { name: '..' });`), {
      error: { code: 'bad-request', detail: 'not a stored file name: ..' },
    });
    assert.deepEqual(await inPage(shared.app, `return ipc.invoke('Backup_list', {});`), {
      error: { code: 'unknown-command', detail: 'command Backup_list not found' },
    });
    assert.deepEqual(await inPage(shared.app, `return ipc.invoke('attachment_trash', {});`), {
      error: {
        code: 'bad-request',
        detail: 'invalid args `name` for command `attachment_trash`: missing required argument',
      },
    });
  });

  test('plugin commands write and read files in the data folder, bytes as bytes', async () => {
    const result = await inPage(
      shared.app,
      `
      const dir = await ipc.invoke('plugin:path|resolve_directory', { directory: 'appData' });
      await ipc.invoke('plugin:fs|mkdir', { path: 'attachments', baseDir: 'appData', recursive: true });
      await ipc.invoke('plugin:fs|write_file', new Uint8Array([0, 1, 254, 255]),
        { 'x-path': encodeURIComponent('attachments/prøve fil.bin'), 'x-base-dir': 'appData' });
      const bytes = await ipc.invoke('plugin:fs|read_file', { path: dir + '/attachments/prøve fil.bin' });
      const exists = await ipc.invoke('plugin:fs|exists', { path: 'attachments/prøve fil.bin', baseDir: 'appData' });
      return { dir, bytes: Array.from(bytes), isBytes: bytes instanceof Uint8Array, exists };`,
    );
    assert.deepEqual(result, {
      value: { dir: shared.app.dataDir, bytes: [0, 1, 254, 255], isBytes: true, exists: true },
    });
  });
});

describe('refusals', () => {
  test('a message without the key, or with a wrong one, is refused before anything runs', async () => {
    const result = await inPage(
      shared.app,
      `
      const send = async (headers) => {
        const response = await fetch('ipc://localhost/attachment_trash', {
          method: 'POST', headers: { 'Content-Type': 'application/json', ...headers },
          body: JSON.stringify({ name: 'x' }) });
        return [response.status, await response.json()];
      };
      return { missing: await send({}), wrong: await send({ 'x-tavrun-key': 'AAAAAAAAAAAAAAAAAAAA' }),
               bridgeHidesKey: JSON.stringify(Object.keys(ipc)).includes('key') };`,
    );
    const refused = [403, { code: 'refused', detail: "the message does not carry this run's key" }];
    assert.deepEqual(result, { value: { missing: refused, wrong: refused, bridgeHidesKey: false } });
  });

  test('a page script that replaces fetch never sees the key', async () => {
    const result = await inPage(
      shared.app,
      `
      const original = window.fetch;
      const seen = [];
      window.fetch = (url, init) => { seen.push(JSON.stringify(init && init.headers)); return original(url, init); };
      try {
        const answer = await ipc.invoke('update_available', {});
        return { answer, seen };
      } finally {
        window.fetch = original;
      }`,
    );
    assert.deepEqual(result, { value: { answer: false, seen: [] } });
  });

  test('plugin commands outside the grant are refused', async () => {
    for (const command of ['plugin:updater|check', 'plugin:fs|remove']) {
      const result = await inPage(shared.app, `return ipc.invoke('${command}', { path: '/tmp/x' });`);
      assert.equal(result.error.code, 'refused', command);
      assert.match(result.error.detail, /not allowed/, command);
    }
    const outside = await inPage(shared.app, `return ipc.invoke('plugin:fs|write_text_file', { path: '/tmp/tavrun-e2e-outside.txt', contents: 'x' });`);
    assert.equal(outside.error.code, 'refused');
    assert.match(outside.error.detail, /forbidden path/);
  });

  test('the bridge is not on the page of a frame', async () => {
    const result = await inPage(
      shared.app,
      `
      const frame = document.createElement('iframe');
      frame.src = URL.createObjectURL(new Blob(['<p>frame</p>'], { type: 'text/html' }));
      const loaded = new Promise((resolve) => { frame.onload = () => resolve('loaded'); });
      document.body.appendChild(frame);
      const how = await Promise.race([loaded, new Promise((r) => setTimeout(() => r('timeout'), 5000))]);
      const inFrame = how + ':' + typeof frame.contentWindow.__TAVRUN_IPC__;
      frame.remove();
      return inFrame;`,
    );
    assert.deepEqual(result, { value: 'loaded:undefined' });
  });
});

describe('the window', () => {
  test('a link meant for a new window does not move the window', async () => {
    const before = await shared.app.session.url();
    await inPage(
      shared.app,
      `
      const link = document.createElement('a');
      link.href = 'https://example.org/';
      link.target = '_blank';
      link.textContent = 'ud';
      document.body.appendChild(link);
      link.click();
      await new Promise((resolve) => setTimeout(resolve, 300));
      link.remove();`,
    );
    assert.equal(await shared.app.session.url(), before);
  });

  test('fits a 1440 x 900 monitor at 1320 x 792, centred', async () => {
    const rect = await shared.app.windowRect();
    assert.deepEqual(
      { width: rect.width, height: rect.height, x: rect.x, y: rect.y },
      { width: 1320, height: 792, x: 60, y: 54 },
    );
  });

  test('a second start on the same data folder leaves one process', async () => {
    const [first] = await shared.app.pids();
    const second = launchBinary(shared.display, { dataHome: shared.app.dataHome });
    const ended = await second.exited;
    assert.equal(ended.code, 0, ended.output);
    assert.match(ended.output, /kører allerede/);
    await waitFor(async () => (await shared.app.pids()).length === 1, { what: 'one process' });
    assert.deepEqual(await shared.app.pids(), [first]);
    // The first one still answers.
    assert.deepEqual(await inPage(shared.app, `return ipc.invoke('update_available', {});`), { value: false });
  });
});
