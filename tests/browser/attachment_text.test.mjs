// The attachment indexer in the browser preview, over its in-page store: a
// picture of a Danish line is recognised with the engine served from the
// preview's own /ocr/ files, the top bar shows the quiet reading mark while
// it works and drops it afterwards, and a Windows-1252 text file keeps æøå.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { waitFor } from '../poll.mjs';
import { describeInBrowser } from './harness.mjs';

/** Attaches files made in the page to a new note; answers their ids. */
function attachFiles(page) {
  return page.evaluate(async () => {
    const data = await window.__TAVRUN_AUTOMATION__.loadData();
    const educationId = await data.createEducation('STX');
    const yearId = await data.createYear(educationId, '1.G');
    await data.setActiveYear(yearId);
    const subjectId = await data.createSubject(yearId, 'Madkundskab', 'mint', 'bio');
    const noteId = await data.createNote(subjectId, null, 'note', 'Desserter');
    const canvas = document.createElement('canvas');
    canvas.width = 900;
    canvas.height = 160;
    const context = canvas.getContext('2d');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.fillStyle = '#111';
    context.font = '56px sans-serif';
    context.fillText('Rødgrød med fløde', 40, 100);
    const png = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
    // "Blåbær på øen" in Windows-1252.
    const latin = new Uint8Array([0x42, 0x6c, 0xe5, 0x62, 0xe6, 0x72, 0x20, 0x70, 0xe5, 0x20, 0xf8, 0x65, 0x6e]);
    const picture = await data.addAttachment('note', noteId, new File([png], 'Tavlefoto.png', { type: 'image/png' }));
    const text = await data.addAttachment('note', noteId, new File([latin], 'GAMMEL.TXT', { type: '' }));
    return { picture: picture.id, text: text.id };
  });
}

const storedText = (page, id) =>
  page.evaluate(async (id) => (await window.__TAVRUN_AUTOMATION__.loadData()).getAttachmentText(id), id);

describeInBrowser('attachment indexer', (app) => {
  it('reads a picture and a Windows-1252 text file, with the reading mark shown meanwhile', async () => {
    const page = await app.open();
    const ids = await attachFiles(page);
    await page.getByRole('status').filter({ hasText: /^Læser filer … \d af 2$/ }).waitFor({ timeout: 20000 });
    const picture = await waitFor(() => storedText(page, ids.picture), { what: 'the text of the picture', timeout: 60000 });
    assert.equal(picture.status, 'ok');
    assert.match(picture.text, /Rødgrød/);
    assert.deepEqual(await storedText(page, ids.text), { text: 'Blåbær på øen', status: 'ok' });
    await page.locator('.indexer-mark').waitFor({ state: 'detached' });
  });
});
