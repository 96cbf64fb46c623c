// The installed desktop app: `cmake --install` into a temporary prefix gives
// the program, the desktop file, the icons in every size and the metainfo,
// each accepted by its validator; the installed program starts, and its
// window carries the class the desktop file names and an icon of its own.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { after, before, test } from 'node:test';

import { BINARY, startApp, waitFor } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';

const execFileAsync = promisify(execFile);
const shared = sharedDisplay();
const BUILD_DIR = path.resolve(path.dirname(BINARY), '..');
const APP_ID = 'dk.belkar.tavrun';
const SIZES = [16, 24, 32, 48, 64, 128, 256, 512];

let prefix;
before(async () => {
  prefix = await mkdtemp(path.join(os.tmpdir(), 'tavrun-install-'));
  await execFileAsync('cmake', ['--install', BUILD_DIR, '--prefix', prefix]);
});
after(() => rm(prefix, { recursive: true, force: true }));

/** Width, height and colour type from a PNG's header chunk. */
async function pngHeader(file) {
  const bytes = await readFile(file);
  assert.equal(bytes.subarray(1, 4).toString(), 'PNG', file);
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20), colourType: bytes[25] };
}

/** The `key=value` lines of a desktop file's main group. */
function desktopEntry(text) {
  return Object.fromEntries(
    text
      .split('\n')
      .filter((line) => line.includes('='))
      .map((line) => [line.slice(0, line.indexOf('=')), line.slice(line.indexOf('=') + 1)]),
  );
}

test('installs the program, the desktop file, the icons and the metainfo, each valid', async () => {
  const share = path.join(prefix, 'share');
  const desktopFile = path.join(share, 'applications', `${APP_ID}.desktop`);
  const metainfo = path.join(share, 'metainfo', `${APP_ID}.metainfo.xml`);
  await execFileAsync('desktop-file-validate', [desktopFile]);
  await execFileAsync('appstream-util', ['validate-relax', '--nonet', metainfo]);

  const entry = desktopEntry(await readFile(desktopFile, 'utf8'));
  assert.deepEqual(
    {
      Exec: entry.Exec,
      Icon: entry.Icon,
      Categories: entry.Categories,
      StartupWMClass: entry.StartupWMClass,
      Name: entry.Name,
      'Name[da]': entry['Name[da]'],
    },
    {
      Exec: 'tavrun',
      Icon: APP_ID,
      Categories: 'Education;Office;',
      StartupWMClass: APP_ID,
      Name: 'TAVRUN',
      'Name[da]': 'TAVRUN',
    },
  );
  assert.ok(entry.Comment && entry['Comment[da]'] && entry.Comment !== entry['Comment[da]']);
  const meta = await readFile(metainfo, 'utf8');
  assert.match(meta, new RegExp(`<launchable type="desktop-id">${APP_ID}.desktop</launchable>`));
  assert.match(meta, /<release version="1\.3\.4"/);

  const hicolor = path.join(share, 'icons', 'hicolor');
  for (const size of SIZES) {
    const header = await pngHeader(path.join(hicolor, `${size}x${size}`, 'apps', `${APP_ID}.png`));
    // Colour type 6: RGB with alpha, so the rounded corners stay see-through.
    assert.deepEqual(header, { width: size, height: size, colourType: 6 }, `${size} px`);
  }
  assert.deepEqual(await readdir(path.join(hicolor, 'scalable', 'apps')), [`${APP_ID}.svg`]);
  assert.deepEqual(await readdir(path.join(prefix, 'bin')), ['tavrun']);
});

test('the installed program starts, its window under the class the desktop file names, with an icon', async () => {
  const app = await startApp(shared.display, { binary: path.join(prefix, 'bin', 'tavrun') });
  try {
    assert.equal(await app.title(), 'TAVRUN');
    const xenv = { ...shared.display.env };
    const window = await waitFor(async () => {
      const { stdout } = await execFileAsync('xdotool', ['search', '--onlyvisible', '--name', '^TAVRUN$'], { env: xenv }).catch(() => ({ stdout: '' }));
      return stdout.trim().split('\n')[0] || null;
    }, { what: 'the window on the X screen' });
    const { stdout: wmClass } = await execFileAsync('xprop', ['-id', window, 'WM_CLASS'], { env: xenv });
    assert.equal(wmClass.trim(), `WM_CLASS(STRING) = "${APP_ID}", "${APP_ID}"`);
    // The first icon's width and height: the window carries its own picture.
    const { stdout: icon } = await execFileAsync('xprop', ['-id', window, '-notype', '-f', '_NET_WM_ICON', '32c', '-len', '16', '_NET_WM_ICON'], { env: xenv });
    assert.equal(icon.trim(), '_NET_WM_ICON = 16, 16');
  } finally {
    await app.stop({ removeData: true });
  }
});
