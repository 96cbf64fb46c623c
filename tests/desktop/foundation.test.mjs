// The window and what it serves: a secure page of our own, under our policy,
// whose storage lives in the data folder.
import assert from 'node:assert/strict';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { after, before, describe, test } from 'node:test';

import { startApp, sleep } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';

const CSP =
  "default-src 'self'; img-src 'self' blob: data: tavrun://localhost/attachment/; style-src 'self' 'unsafe-inline'; " +
  "font-src 'self' data:; script-src 'self' 'wasm-unsafe-eval'; frame-src 'self' blob:; " +
  'connect-src \'self\' ipc: http://ipc.localhost';

const shared = sharedDisplay();

describe('the main window', () => {
  let app;
  before(async () => {
    app = await startApp(shared.display);
  });
  after(async () => {
    await app?.stop({ removeData: true });
  });

  test('shows the interface under the app title, and a screenshot is kept', async () => {
    assert.equal(await app.title(), 'TAVRUN');
    assert.match(await app.session.url(), /^tavrun:\/\/localhost\//);
    const file = await app.screenshot('main-window');
    assert.ok((await stat(file)).size > 1000, file);
    console.log(`screenshot: ${file}`);
  });

  test('is a secure context with working crypto and storage', async () => {
    const result = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const open = indexedDB.open('tavrun-e2e-probe', 1);
      open.onupgradeneeded = () => open.result.createObjectStore('s');
      open.onerror = () => done({ error: String(open.error) });
      open.onsuccess = async () => {
        open.result.close();
        const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode('x'));
        done({
          secure: window.isSecureContext,
          uuid: typeof crypto.randomUUID === 'function' ? crypto.randomUUID() : null,
          digestBytes: digest.byteLength,
          localStorage: typeof localStorage.setItem,
        });
      };`);
    assert.deepEqual(
      { ...result, uuid: /^[0-9a-f-]{36}$/.test(result.uuid ?? '') },
      { secure: true, uuid: true, digestBytes: 32, localStorage: 'function' },
    );
  });

  test('speaks Danish whatever the system language is', async () => {
    // The suite runs under C.UTF-8, so English here means the web view follows the system.
    const result = await app.execute(`
      const day = new Date(2026, 11, 20);
      return {
        language: navigator.language,
        languages: navigator.languages,
        locale: Intl.DateTimeFormat().resolvedOptions().locale,
        month: day.toLocaleDateString(undefined, { month: 'long' }),
        weekday: day.toLocaleDateString(undefined, { weekday: 'long' }),
        date: day.toLocaleDateString(),
      };`);
    assert.deepEqual(result, {
      language: 'da-DK',
      languages: ['da-DK'],
      locale: 'da-DK',
      month: 'december',
      weekday: 'søndag',
      date: '20.12.2026',
    });
  });

  test('every page it serves carries the exact content security policy', async () => {
    const answers = await app.executeAsync(`
      const done = arguments[arguments.length - 1];
      const paths = ['/', '/index.html', '/tavrun.svg', '/no-such-file.js'];
      Promise.all(paths.map(async (p) => {
        const r = await fetch(p);
        return { path: p, status: r.status, csp: r.headers.get('content-security-policy'),
                 type: r.headers.get('content-type') };
      })).then(done, (e) => done(String(e)));`);
    for (const answer of answers) assert.equal(answer.csp, CSP, answer.path);
    assert.deepEqual(
      answers.map((a) => [a.path, a.status]),
      [['/', 200], ['/index.html', 200], ['/tavrun.svg', 200], ['/no-such-file.js', 404]],
    );
    assert.match(answers[1].type, /^text\/html/);
    assert.equal(answers[2].type, 'image/svg+xml');
  });

  test('a script from another origin is refused', async () => {
    let requests = 0;
    const server = createServer((req, res) => {
      requests += 1;
      res.writeHead(200, { 'content-type': 'text/javascript' });
      res.end('window.__foreign = true;');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    try {
      const { port } = server.address();
      const outcome = await app.executeAsync(
        `const done = arguments[arguments.length - 1];
         const s = document.createElement('script');
         s.src = arguments[0];
         s.onload = () => done('loaded');
         s.onerror = () => done('refused');
         document.head.appendChild(s);`,
        `http://127.0.0.1:${port}/foreign.js`,
      );
      assert.equal(outcome, 'refused');
      assert.equal(await app.execute('return window.__foreign === true;'), false);
      assert.equal(requests, 0);
    } finally {
      server.close();
    }
  });

  test('an outside address is never loaded, and no new window opens', async () => {
    const opened = await app.execute(`
      const w = window.open('https://example.com/', '_blank');
      location.href = 'https://example.com/';
      return w === null;`);
    assert.equal(opened, true);
    await sleep(1000);
    assert.match(await app.session.url(), /^tavrun:\/\/localhost\//);
    assert.equal(await app.execute('return document.documentElement.dataset.rendered;'), 'true');
  });
});

test('localStorage survives a restart with the same data folder', async () => {
  const first = await startApp(shared.display);
  const value = `saved-${Date.now()}`;
  await first.execute('localStorage.setItem("tavrun.e2e", arguments[0]);', value);
  await first.stop();
  const second = await startApp(shared.display, { dataHome: first.dataHome });
  try {
    assert.equal(await second.execute('return localStorage.getItem("tavrun.e2e");'), value);
    const mode = (await stat(second.dataDir)).mode & 0o777;
    assert.equal(mode, 0o700);
  } finally {
    await second.stop({ removeData: true });
  }
});
