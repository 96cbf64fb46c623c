// The attachment indexer in the browser preview, over its in-page store: a
// picture of a Danish line is recognised with the engine served from the
// preview's own /ocr/ files, the top bar shows the quiet reading mark while
// it works and drops it afterwards, and a Windows-1252 text file keeps æøå.
// Office files go through the readers' browser builds: a Word document, a
// workbook, and a damaged archive named .docx that fails.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import JSZip from 'jszip';
import { waitFor } from '../poll.mjs';
import { describeInBrowser } from './harness.mjs';

// Every text the reading mark shows, kept in the page as it changes: the
// test reads them once the work is done instead of waiting for a moment.
const RECORD_MARKS = () => {
  window.__marks = [];
  const record = () => {
    const text = document.querySelector('.indexer-mark')?.textContent;
    if (text && text !== window.__marks.at(-1)) window.__marks.push(text);
  };
  new MutationObserver(record).observe(document.body, { subtree: true, childList: true, characterData: true });
};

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

/** A Word document with two paragraphs and a workbook with "Navn" and 42, as base64. */
async function officeFiles() {
  const zip = (entries) => {
    const archive = new JSZip();
    for (const [name, text] of Object.entries(entries)) archive.file(name, text);
    return archive.generateAsync({ type: 'base64', compression: 'DEFLATE' });
  };
  const W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"';
  const docx = await zip({
    '[Content_Types].xml':
      '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
      '<Default Extension="xml" ContentType="application/xml"/></Types>',
    '_rels/.rels':
      '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
      '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>',
    'word/document.xml': `<?xml version="1.0"?><w:document ${W}><w:body><w:p><w:r><w:t>Første afsnit</w:t></w:r></w:p><w:p><w:r><w:t>Andet afsnit</w:t></w:r></w:p></w:body></w:document>`,
  });
  const xlsx = await zip({
    'xl/sharedStrings.xml': '<sst><si><t>Navn</t></si></sst>',
    'xl/worksheets/sheet1.xml': '<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>42</v></c></row></sheetData></worksheet>',
  });
  return { docx, xlsx, broken: Buffer.from('PK\u0003\u0004 ikke et arkiv').toString('base64') };
}

const storedText = (page, id) =>
  page.evaluate(async (id) => (await window.__TAVRUN_AUTOMATION__.loadData()).getAttachmentText(id), id);

describeInBrowser('attachment indexer', (app) => {
  it('reads a picture and a Windows-1252 text file, with the reading mark shown meanwhile', async () => {
    const page = await app.open();
    await page.evaluate(RECORD_MARKS);
    const ids = await attachFiles(page);
    const picture = await waitFor(() => storedText(page, ids.picture), { what: 'the text of the picture', timeout: 60000 });
    assert.equal(picture.status, 'ok');
    assert.match(picture.text, /Rødgrød/);
    assert.deepEqual(await waitFor(() => storedText(page, ids.text), { what: 'the text of the text file' }), {
      text: 'Blåbær på øen',
      status: 'ok',
    });
    await page.locator('.indexer-mark').waitFor({ state: 'detached' });
    // Whether the pass began before the second file arrived or after, it
    // counted both: its last mark says the second of two.
    const marks = await page.evaluate(() => window.__marks);
    assert.equal(marks.at(-1), 'Læser filer … 2 af 2', marks.join(' | '));
  });

  it('reads a Word document and a workbook, and fails a damaged archive of either', async () => {
    const page = await app.open();
    const files = await officeFiles();
    const ids = await page.evaluate(async (files) => {
      const data = await window.__TAVRUN_AUTOMATION__.loadData();
      const educationId = await data.createEducation('STX');
      const yearId = await data.createYear(educationId, '1.G');
      await data.setActiveYear(yearId);
      const subjectId = await data.createSubject(yearId, 'Dansk', 'mint', 'bio');
      const bytes = (base64) => Uint8Array.from(atob(base64), (char) => char.charCodeAt(0));
      const add = async (name, base64) => (await data.addAttachment('subject', subjectId, new File([bytes(base64)], name))).id;
      return {
        docx: await add('Opgave.docx', files.docx),
        xlsx: await add('Budget.xlsx', files.xlsx),
        broken: await add('Ødelagt.docx', files.broken),
        brokenXlsx: await add('Ødelagt.xlsx', files.broken),
      };
    }, files);
    const read = async () => ({
      docx: await storedText(page, ids.docx),
      xlsx: await storedText(page, ids.xlsx),
      broken: await storedText(page, ids.broken),
      brokenXlsx: await storedText(page, ids.brokenXlsx),
    });
    await waitFor(async () => Object.values(await read()).every((row) => row !== null), { what: 'the texts', timeout: 20000 });
    assert.deepEqual(await read(), {
      docx: { text: 'Første afsnit\n\nAndet afsnit', status: 'ok' },
      xlsx: { text: 'Navn 42', status: 'ok' },
      broken: { text: '', status: 'failed' },
      brokenXlsx: { text: '', status: 'failed' },
    });
  });
});
