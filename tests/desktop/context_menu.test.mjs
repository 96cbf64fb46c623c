// The right-click menu in the real window: none over the page, the text
// field's own menu over a text field (a menu is a window of its own on the
// X screen, so the test counts the screen's visible windows).
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { focusAppWindow, sleep, waitFor, xdotool } from './harness.mjs';
import { sharedApp } from './shared_app.mjs';

const shared = sharedApp();

/** The ids of the screen's visible windows. */
async function visibleWindows() {
  const { stdout } = await xdotool(shared.display, ['search', '--onlyvisible', '--name', '.*']).catch((error) => error);
  return new Set((stdout ?? '').split('\n').filter(Boolean));
}

/**
 * Right-clicks the middle of the element the selector finds and answers the
 * windows that appeared: waited for as long as a busy machine needs when a
 * menu is expected, else looked for during a second.
 */
async function rightClick(selector, { expectMenu }) {
  await focusAppWindow(shared.display);
  const rect = await shared.app.windowRect();
  const at = await shared.app.execute(
    `const box = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];`,
  );
  const before = await visibleWindows();
  await xdotool(shared.display, ['mousemove', String(rect.x + at[0]), String(rect.y + at[1]), 'click', '3']);
  const newWindows = async () => [...(await visibleWindows())].filter((id) => !before.has(id));
  let appeared = [];
  if (expectMenu) {
    appeared = await waitFor(async () => {
      const found = await newWindows();
      return found.length > 0 ? found : false;
    }, { what: 'the menu' });
  } else {
    // There is nothing to wait for when no menu comes: a menu maps within a second.
    for (let i = 0; i < 10 && appeared.length === 0; i++) {
      await sleep(100);
      appeared = await newWindows();
    }
  }
  await xdotool(shared.display, ['key', 'Escape']);
  await waitFor(async () => [...(await visibleWindows())].every((id) => before.has(id)), { what: 'the menu to close' });
  return appeared;
}

test('right-click shows no menu over the page, and a menu over a text field', async () => {
  await waitFor(() => shared.app.execute('return !!document.querySelector("h1");'), { what: 'the home page' });
  assert.deepEqual(await rightClick('h1', { expectMenu: false }), [], 'a menu over the heading');
  await shared.app.execute(`const field = document.createElement('input');
    field.id = 'probe-field'; field.style.cssText = 'position:fixed;left:400px;top:300px;width:200px;height:40px;z-index:99';
    document.body.append(field);`);
  assert.ok((await rightClick('#probe-field', { expectMenu: true })).length > 0, 'the text field\'s menu');
});
