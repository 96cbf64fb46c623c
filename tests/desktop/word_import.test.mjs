// A Word file made into a document note in the real window: a small .docx
// stored on a subject is opened from the workspace's file list, "Lav til
// TAVRUN-dokument" in the viewer makes the note, and the window moves to the
// note page, which shows the heading and the paragraph. The host's database
// holds the note with both, and the Word file itself stays where it was.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import JSZip from 'jszip';

import { waitUntilEqual } from '../poll.mjs';
import { sqlite, startApp, waitFor } from './harness.mjs';
import { clickText } from './elements.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { RECORD_TOASTS, SHOWN_TOASTS } from '../shownToasts.mjs';
import { seedSubjectFile } from './seed.mjs';

const shared = sharedDisplay();
// Every toast text shown since RECORD_TOASTS ran; a failed import says why in one.
const TOASTS_SHOWN = `return (${SHOWN_TOASTS}).map((text) => text.trim());`;

const HEADING = 'Fotosyntese';
const PARAGRAPH = 'Planter laver sukker af lys. Grønkornene i bladene gør arbejdet.';
const FILE_NAME = 'Biologi-noter.docx';

const W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main';

/** The least a Word file needs: its content types, the package's link to the body, and the body. */
async function wordFile() {
  const zip = new JSZip();
  zip.file(
    '[Content_Types].xml',
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>' +
      '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
      '<Default Extension="xml" ContentType="application/xml"/>' +
      '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>' +
      '</Types>',
  );
  zip.file(
    '_rels/.rels',
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>' +
      '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
      '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>' +
      '</Relationships>',
  );
  zip.file(
    'word/document.xml',
    `<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="${W}"><w:body>` +
      `<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>${HEADING}</w:t></w:r></w:p>` +
      `<w:p><w:r><w:t>${PARAGRAPH}</w:t></w:r></w:p>` +
      '</w:body></w:document>',
  );
  return zip.generateAsync({ type: 'base64', compression: 'DEFLATE' });
}

test('a Word file opened in the workspace becomes a document note with its heading and paragraph', async () => {
  const app = await startApp(shared.display);
  const dbFile = path.join(app.dataDir, 'tavrun.db');
  try {
    const subjectId = await seedSubjectFile(app, {
      base64: await wordFile(),
      name: FILE_NAME,
      type: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
    });
    await app.execute(`location.hash = '#/subjects/${subjectId}';`);
    await clickText(app, '.workspace-row-main .row-title', FILE_NAME);
    await app.execute(RECORD_TOASTS);
    await clickText(app, '[role=dialog] button', 'Lav til TAVRUN-dokument');

    const noteId = await waitFor(
      () => app.execute('return /^#\\/notes\\/([\\w-]+)$/.exec(location.hash)?.[1] ?? null;'),
      { what: 'the new note\'s page', timeout: 20000 },
    ).catch(async (error) => {
      throw new Error(`${error.message}; toasts: ${JSON.stringify(await app.execute(TOASTS_SHOWN))}`);
    });
    await waitUntilEqual(() => app.execute(TOASTS_SHOWN), ['Dokumentet er klar til at arbejde videre med'], 'the toasts');
    assert.equal(
      await sqlite(dbFile, `SELECT kind || '|' || title || '|' || subject_id FROM note WHERE id = '${noteId}'`),
      `document|Biologi-noter|${subjectId}`,
    );
    assert.equal(
      await sqlite(dbFile, `SELECT
        json_extract(content_json, '$.content[0].type') || '|' ||
        json_extract(content_json, '$.content[0].attrs.level') || '|' ||
        json_extract(content_json, '$.content[0].content[0].text') || '|' ||
        json_extract(content_json, '$.content[1].type') || '|' ||
        json_extract(content_json, '$.content[1].content[0].text') || '|' ||
        json_array_length(content_json, '$.content')
        FROM note WHERE id = '${noteId}'`),
      `heading|1|${HEADING}|paragraph|${PARAGRAPH}|2`,
    );
    assert.equal(await sqlite(dbFile, `SELECT content_text FROM note WHERE id = '${noteId}'`), `${HEADING}\n${PARAGRAPH}`);

    const shown = await waitFor(
      () => app.execute(`
        const editor = document.querySelector('.ProseMirror');
        const heading = editor?.querySelector('h1')?.textContent;
        const paragraph = editor?.querySelector('p')?.textContent;
        const title = document.querySelector('input[aria-label="Titel"]')?.value;
        return heading && paragraph ? { heading, paragraph, title } : null;`),
      { what: 'the note page with the imported text' },
    );
    assert.deepEqual(shown, { heading: HEADING, paragraph: PARAGRAPH, title: 'Biologi-noter' });
    await app.screenshot('word-import-note');

    // The viewer makes a copy as a note; the Word file stays on the subject.
    assert.equal(
      await sqlite(dbFile, `SELECT owner_type || '|' || owner_id || '|' || file_name FROM attachment`),
      `subject|${subjectId}|${FILE_NAME}`,
    );
  } finally {
    await app.stop({ removeData: true });
  }
});
