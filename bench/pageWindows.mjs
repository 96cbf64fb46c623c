// The two windows a page benchmark measures in: the browser preview on
// Debian's chromium and the desktop window. In both, `run(script, ...args)`
// calls the page script with the arguments and a callback last, the way
// WebDriver's executeAsync does, and answers what the script calls back with.
import { DIST, launchBrowser, waitForShell } from '../tests/browser/harness.mjs';
import { serveDirectory } from '../tests/browser/server.mjs';
import { startApp, startDisplay, waitFor } from '../tests/desktop/harness.mjs';

const WINDOWS = {
  async chromium(measure, viewport) {
    const server = await serveDirectory(DIST);
    const browser = await launchBrowser();
    try {
      const page = await (await browser.newContext({ viewport })).newPage();
      page.on('pageerror', (error) => console.error('[page error]', error.message));
      await page.goto(server.url);
      await waitForShell(page);
      await page.waitForFunction(() => !!window.__TAVRUN_AUTOMATION__);
      const run = (script, ...args) =>
        page.evaluate(([source, values]) => new Promise((resolve) => new Function(source).call(null, ...values, resolve)), [script, args]);
      await measure('chromium (browser preview)', run);
    } finally {
      await browser.close();
      await server.close();
    }
  },
  async desktop(measure) {
    const display = await startDisplay();
    const app = await startApp(display);
    try {
      await waitFor(() => app.execute('return !!window.__TAVRUN_AUTOMATION__;'), { what: 'the automation hooks' });
      await measure('desktop window (WebKitGTK)', (script, ...args) => app.executeAsync(script, ...args));
    } finally {
      await app.stop({ removeData: true });
      await display.stop();
    }
  },
};

/**
 * Runs `measure(where, run)` in each window the command line names
 * ("chromium", "desktop"), in the order of `order`; in `byDefault` when it
 * names none. The preview's page is `viewport` large.
 */
export async function inWindowsAsked(
  measure,
  { order = ['chromium', 'desktop'], byDefault = order, viewport = { width: 1280, height: 800 } } = {},
) {
  const wanted = process.argv.slice(2);
  for (const name of order) {
    if (wanted.length === 0 ? byDefault.includes(name) : wanted.includes(name)) await WINDOWS[name](measure, viewport);
  }
}

/**
 * A page script for `run` that makes the active school year with one
 * subject named `subject`, then runs `body` (page code that sees `data`,
 * `year`, `subject` and the script's `arguments`, the callback last) and
 * calls back with what it returns, or with `{ error }` when it throws.
 */
export function seedScript(subject, body) {
  return `
  const done = arguments[arguments.length - 1];
  (async () => {
    const data = await window.__TAVRUN_AUTOMATION__.loadData();
    const education = await data.createEducation('Bench');
    const year = await data.createYear(education, '1.g');
    await data.setActiveYear(year);
    const subject = await data.createSubject(year, ${JSON.stringify(subject)}, 'mint', 'book');
${body}
  })().then(done, (error) => done({ error: String(error && error.stack || error) }));`;
}
