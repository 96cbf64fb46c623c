// Finding and clicking what a student sees in the window: an element by its
// selector and its text or accessible name.

import { waitFor } from '../poll.mjs';

/**
 * The element matching `css` whose trimmed text or aria-label is `text` (any
 * match when `text` is null), as WebDriver's element id; waits until it is there.
 */
export async function elementWithText(app, css, text = null) {
  return Object.values(await referenceWithText(app, css, text))[0];
}

/** As elementWithText, but WebDriver's whole reference, which scripts take as an argument. */
async function referenceWithText(app, css, text) {
  return waitFor(
    () =>
      app.execute(
        `const [css, text] = arguments;
        return [...document.querySelectorAll(css)].find((el) =>
          text === null || el.textContent.trim() === text || el.getAttribute('aria-label') === text) ?? null;`,
        css,
        text,
      ),
    { what: `${css} "${text ?? ''}"` },
  );
}

const rectOf = (app, element) =>
  app.execute(
    'const r = arguments[0].getBoundingClientRect(); return [r.x, r.y, r.width, r.height].join();',
    element,
  );

/**
 * Clicks the element `elementWithText` finds, once it has stopped moving: a
 * list that loads above it, or a panel that slides open, would otherwise move
 * another element under the click.
 */
export async function clickText(app, css, text = null) {
  const element = await referenceWithText(app, css, text);
  let before = null;
  await waitFor(
    async () => {
      const now = await rectOf(app, element);
      const still = now === before;
      before = now;
      return still;
    },
    { what: `${css} "${text ?? ''}" to stop moving`, timeout: 5000, interval: 150 },
  );
  await app.session.click(Object.values(element)[0]);
}

/** Clicks the open menu's entry whose text holds `label`, once the menu shows it. */
export async function pickMenuEntry(app, label) {
  await waitFor(
    () =>
      app.execute(
        `const item = [...document.querySelectorAll('[role=menuitem]')].find((el) => el.textContent.includes(arguments[0]));
        if (item) item.click();
        return Boolean(item);`,
        label,
      ),
    { what: `the entry ${label}` },
  );
}

/** Clicks the enabled button whose trimmed text is `text`, once there is one (a button still disabled is waited for). */
export async function pressButton(app, text) {
  await waitFor(
    () =>
      app.execute(
        `const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === arguments[0] && !b.disabled);
        if (button) button.click();
        return Boolean(button);`,
        text,
      ),
    { what: `the button ${text}`, timeout: 15000 },
  );
}
