// Finding and clicking what a student sees in the window: an element by its
// selector and its text or accessible name.

import { waitFor } from '../poll.mjs';

/**
 * The element matching `css` whose trimmed text or aria-label is `text` (any
 * match when `text` is null), as WebDriver's element id; waits until it is there.
 */
export async function elementWithText(app, css, text = null) {
  const found = await waitFor(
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
  return Object.values(found)[0];
}

/** Clicks the element `elementWithText` finds. */
export async function clickText(app, css, text = null) {
  await app.session.click(await elementWithText(app, css, text));
}
