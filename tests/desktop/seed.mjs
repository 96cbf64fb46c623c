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

/** Makes `subject`, in a fresh education and year, as the page would: the opening of a seed script. */
const NEW_SUBJECT = `
  const education = await data.createEducation('Gymnasiet');
  const year = await data.createYear(education, '1.g');
  const subject = await data.createSubject(year, 'Fag', 'mint', 'book');`;

/** A note of `kind` titled `title` in a fresh subject; answers the note's id. */
export function seedNote(app, kind, title) {
  return withData(app, `${NEW_SUBJECT}
    return data.createNote(subject, null, args[0], args[1]);`, kind, title);
}

/** A fresh subject with one attached file (`base64` bytes, `name`, MIME `type`); answers the subject's id. */
export function seedSubjectFile(app, { base64, name, type }) {
  return withData(app, `${NEW_SUBJECT}
    const [base64, name, type] = args;
    const bytes = Uint8Array.from(atob(base64), (char) => char.charCodeAt(0));
    await data.addAttachment('subject', subject, new File([bytes], name, { type }));
    return subject;`, base64, name, type);
}
