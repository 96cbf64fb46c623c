// The settings page in the real window: it names the real database file in
// the data folder, and its backup section takes a snapshot there; "Følg
// systemet" follows the desktop's preference as a settings portal on the
// session bus says it, at start and on each change.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readdir } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';

import { startApp, TEST_TOOLS, waitFor } from './harness.mjs';
import { pressButton } from './elements.mjs';
import { sharedDisplay } from './shared_app.mjs';

const shared = sharedDisplay();


async function openSettings(app) {
  await app.execute('location.hash = "#/settings";');
  await waitFor(() => app.execute('return document.querySelector(".settings-page") !== null;'), { what: 'the settings page' });
}

/** A session bus of our own with a settings portal on it, starting at `scheme`. */
async function startPortal(scheme) {
  const daemon = spawn('dbus-daemon', ['--session', '--nofork', '--print-address'], { stdio: ['ignore', 'pipe', 'ignore'] });
  const address = await new Promise((resolve, reject) => {
    let text = '';
    daemon.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.trim());
    });
    daemon.on('exit', (code) => reject(new Error(`dbus-daemon exited with ${code}`)));
  });
  const portal = spawn(path.join(TEST_TOOLS, 'fake_portal'), [scheme], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  await new Promise((resolve, reject) => {
    portal.stdout.on('data', (chunk) => String(chunk).includes('ready') && resolve());
    portal.on('exit', (code) => reject(new Error(`fake_portal exited with ${code}`)));
  });
  return {
    address,
    change: (next) => portal.stdin.write(`${next}\n`),
    stop() {
      portal.kill('SIGTERM');
      daemon.kill('SIGTERM');
    },
  };
}

test('the settings page shows the real database file, and its backup section takes a snapshot there', async () => {
  const app = await startApp(shared.display);
  try {
    await openSettings(app);
    const database = path.join(app.dataDir, 'tavrun.db');
    await waitFor(
      () => app.execute('return [...document.querySelectorAll(".settings-code")].some((c) => c.textContent === arguments[0]);', database),
      { what: `the database path ${database}` },
    );
    const desktopLine = await app.execute('return document.querySelector(".settings-about-line").textContent;');
    assert.match(desktopLine, /Desktop-app · Virker offline/);
    assert.equal(await app.execute('return document.body.textContent.includes("Vis datamappen");'), true);

    const before = await readdir(path.join(app.dataDir, 'backups')).catch(() => []);
    await pressButton(app, 'Tag en nu');
    await waitFor(() => app.execute('return document.body.textContent.includes("Sikkerhedskopi taget");'), {
      what: 'the snapshot toast',
    });
    const after = await readdir(path.join(app.dataDir, 'backups'));
    const made = after.filter((name) => !before.includes(name));
    assert.equal(made.length, 1, after.join(', '));
    assert.match(made[0], /-manual\.db$/);
  } finally {
    await app.stop({ removeData: true });
  }
});

test('"Følg systemet" turns dark when the desktop says dark, and follows its changes', async () => {
  const portal = await startPortal('dark');
  const display = { ...shared.display, env: { ...shared.display.env, DBUS_SESSION_BUS_ADDRESS: portal.address } };
  const app = await startApp(display);
  const isDark = () => app.execute('return document.documentElement.classList.contains("dark");');
  const waitDark = (dark) => waitFor(async () => (await isDark()) === dark, { what: dark ? 'a dark page' : 'a light page' });
  try {
    await openSettings(app);
    // The stored choice is light: the desktop's word changes nothing yet.
    assert.equal(await isDark(), false);
    await pressButton(app, 'Følg systemet');
    await waitDark(true);
    portal.change('light');
    await waitDark(false);
    portal.change('dark');
    await waitDark(true);
    await pressButton(app, 'Lyst');
    await waitDark(false);
    portal.change('dark');
    await waitDark(false);
  } finally {
    await app.stop({ removeData: true });
    portal.stop();
  }
});
