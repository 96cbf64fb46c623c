// Putting data into a running app the way the page itself would: through the
// data layer the automation hooks hand out, over the host's own SQLite.
import assert from 'node:assert/strict';

import { waitFor } from '../poll.mjs';

/**
 * Runs `body` (the text of an async function of `data`, the data layer, with
 * `args` in scope) in the page once the hooks are there; answers its result,
 * fails on its error.
 */
export async function withData(app, body, ...args) {
  await waitFor(() => app.execute('return !!window.__TAVRUN_AUTOMATION__;'), { what: 'the automation hooks' });
  const answer = await app.executeAsync(`
    const done = arguments[arguments.length - 1];
    const args = Array.prototype.slice.call(arguments, 0, -1);
    (async (data) => { ${body} })(await window.__TAVRUN_AUTOMATION__.loadData())
      .then((value) => done({ value }), (error) => done({ error: String(error) }));`, ...args);
  assert.equal(answer.error, undefined, answer.error);
  return answer.value;
}
