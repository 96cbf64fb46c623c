// Updates in the real window against our own HTTPS server on 127.0.0.1 (a
// throw-away CA made with openssl, a key pair and signature made with
// minisign): the automatic check finds 1.3.5 and shows the banner; installing
// it from the dialog puts the signed package in place of a copy of the
// program, keeps the old one, takes a pre-update snapshot and restarts into
// the new file.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { copyFile, chmod, mkdtemp, readFile, readdir, rm, writeFile, stat } from 'node:fs/promises';
import { createServer } from 'node:https';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { after, before, test } from 'node:test';

import { BINARY, startApp, startDisplay, waitFor } from './harness.mjs';

const run = promisify(execFile);
let display;
let scratch;
let server;
const requests = [];

// The new "program": says its version when probed, and leaves a mark when
// the old one restarts into it.
const PACKAGE = `#!/bin/sh
if [ "$1" = --version ]; then echo 1.3.5; exit 0; fi
echo restarted > "$(dirname "$0")/restarted"
exit 0
`;

async function makeCa(dir) {
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  await writeFile(path.join(dir, 'san.ext'), 'subjectAltName=IP:127.0.0.1\n');
  const at = (name) => path.join(dir, name);
  await run('openssl', ['req', '-x509', ...ec, '-keyout', at('ca.key'), '-out', at('ca.pem'), '-days', '2', '-subj', '/CN=TAVRUN test CA']);
  await run('openssl', ['req', ...ec, '-keyout', at('server.key'), '-out', at('server.csr'), '-subj', '/CN=127.0.0.1']);
  await run('openssl', ['x509', '-req', '-in', at('server.csr'), '-CA', at('ca.pem'), '-CAkey', at('ca.key'),
    '-CAcreateserial', '-out', at('server.pem'), '-days', '2', '-extfile', at('san.ext')]);
}

before(async () => {
  display = await startDisplay();
  scratch = await mkdtemp(path.join(os.tmpdir(), 'tavrun-updates-'));
  await makeCa(scratch);
  await writeFile(path.join(scratch, 'package'), PACKAGE);
  await run('minisign', ['-G', '-W', '-p', path.join(scratch, 'key.pub'), '-s', path.join(scratch, 'key.sec')]);
  await run('minisign', ['-S', '-s', path.join(scratch, 'key.sec'), '-m', path.join(scratch, 'package'), '-t', 'version:1.3.5']);
  const signature = (await readFile(path.join(scratch, 'package.minisig'))).toString('base64');
  server = createServer({
    key: await readFile(path.join(scratch, 'server.key')),
    cert: await readFile(path.join(scratch, 'server.pem')),
  });
  server.on('request', (request, response) => {
    requests.push(request.url);
    const base = `https://127.0.0.1:${server.address().port}`;
    if (request.url === '/tavrun/updates/latest.json') {
      response.setHeader('Content-Type', 'application/json');
      response.end(JSON.stringify({
        version: '1.3.5',
        notes: 'Hurtigere søgning\nNye farver',
        pub_date: '2026-12-30T10:00:00Z',
        platforms: { 'linux-x86_64': { url: `${base}/pkg/tavrun`, signature } },
      }));
    } else if (request.url === '/pkg/tavrun') {
      response.end(PACKAGE);
    } else {
      response.statusCode = 404;
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
});

after(async () => {
  server?.close();
  await display?.stop();
  await rm(scratch, { recursive: true, force: true });
});

test('the banner offers the update, and installing it restarts into the new program', async () => {
  const appDir = await mkdtemp(path.join(os.tmpdir(), 'tavrun-app-'));
  const program = path.join(appDir, 'tavrun');
  await copyFile(BINARY, program);
  await chmod(program, 0o755);
  const pubkey = (await readFile(path.join(scratch, 'key.pub'))).toString('base64');
  const app = await startApp(display, {
    binary: program,
    args: [
      `--test-update-feed=https://127.0.0.1:${server.address().port}/tavrun/updates/latest.json`,
      `--test-update-pubkey=${pubkey}`,
      `--test-update-ca=${path.join(scratch, 'ca.pem')}`,
    ],
  });
  let restarted = false;
  try {
    // The automatic check runs 8 seconds after the start.
    const banner = await waitFor(
      () => app.execute(`return document.querySelector('.update-banner[role=status]')?.textContent ?? null;`),
      { what: 'the update banner', timeout: 20000 },
    );
    assert.match(banner, /TAVRUN 1\.3\.5 er klar til at blive installeret\./);
    assert.deepEqual(requests, ['/tavrun/updates/latest.json']);

    await app.execute(`[...document.querySelectorAll('.update-banner button')].find((b) => b.textContent === 'Se ændringer').click();`);
    const dialog = await waitFor(() => app.execute(`return document.querySelector('[role=dialog]')?.textContent ?? null;`), {
      what: 'the update dialog',
    });
    assert.match(dialog, /TAVRUN 1\.3\.5/);
    assert.match(dialog, /Du har version 1\.3\.4\./);
    assert.match(dialog, /Hurtigere søgning/);
    await app.execute(`[...document.querySelectorAll('[role=dialog] button')].find((b) => b.textContent.includes('Installér og genstart')).click();`);

    await waitFor(() => readFile(path.join(appDir, 'restarted'), 'utf8').then(() => true, () => false), {
      what: 'the restart into the new program',
      timeout: 20000,
    });
    restarted = true;
    assert.equal(await readFile(program, 'utf8'), PACKAGE);
    assert.equal((await stat(program)).mode & 0o777, 0o755);
    assert.deepEqual(await readFile(path.join(appDir, 'tavrun.old')), await readFile(BINARY));
    assert.deepEqual(requests, ['/tavrun/updates/latest.json', '/pkg/tavrun']);
    const snapshots = await readdir(path.join(app.dataDir, 'backups'));
    assert.equal(snapshots.filter((name) => name.endsWith('-pre-update.db')).length, 1);
  } finally {
    await app.stop({ removeData: true }).catch((error) => {
      if (!restarted) throw error;
    });
    await rm(appDir, { recursive: true, force: true });
  }
});
