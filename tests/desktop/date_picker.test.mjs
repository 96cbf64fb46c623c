// The due-date field's calendar in the real window, opened as a student opens
// it: a click on the calendar button. The popup is drawn by GTK, out of the
// page's reach, so the test reads it off the screen: a crop around the field,
// enlarged and read with tesseract. Under C.UTF-8 an English calendar means
// the host did not give it the Danish time locale.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { test } from 'node:test';

import { sleep, waitFor } from './harness.mjs';
import { withData } from './seed.mjs';
import { sharedApp } from './shared_app.mjs';

const execFileAsync = promisify(execFile);

const shared = sharedApp();

/** The text tesseract reads in the screen's box around `box` (CSS pixels of the page, which fills the window). */
async function readScreenAround(file, box) {
  const left = Math.max(0, Math.round(box.x - 120));
  const top = Math.max(0, Math.round(box.y - 220));
  const crop = file.replace(/\.png$/, '-crop.png');
  // The weekday row is light grey; the threshold makes it black enough to read.
  await execFileAsync('convert', [file, '-crop', `360x460+${left}+${top}`, '+repage', '-resize', '300%', '-colorspace', 'Gray', '-threshold', '80%', crop]);
  const { stdout } = await execFileAsync('tesseract', [crop, '-', '-l', 'dan', '--psm', '6']);
  return stdout;
}

test('the date picker names the weekdays in Danish and starts the week on Monday', async () => {
  const { app } = shared;
  await withData(app, `
    const education = await data.createEducation('STX');
    const year = await data.createYear(education, '1.G');
    await data.setActiveYear(year);
    await data.createSubject(year, 'Dansk', 'mint', 'book');`);
  await app.execute(`location.hash = '#/assignments/new';`);
  const picker = await waitFor(() => app.execute(`return document.querySelector('.date-field-picker input[type="date"]');`), {
    what: 'the due-date field',
  });
  await app.session.click(Object.values(picker)[0]);
  // The click scrolls the field into view; where it ends up places the popup.
  const box = await app.execute(`const r = document.querySelector('.date-field-picker').getBoundingClientRect();
    return { x: r.x + window.screenX, y: r.y + window.screenY };`);
  // The popup opens on the current month, whichever it is; the weekday row is
  // the same every month and tells both the language and the first weekday.
  let text = '';
  await waitFor(
    async () => {
      await sleep(300);
      text = await readScreenAround(await app.screenshot('date-picker'), box);
      return /man\s*tir\s*ons\s*tor\s*fre\s*lør\s*søn/i.test(text);
    },
    { what: 'a Danish weekday row in the calendar', timeout: 10000 },
  ).catch((error) => {
    throw new Error(`${error.message}; read: ${JSON.stringify(text)}`);
  });
});
