// A Word file attached to a note becomes a document from the note's own list
// of files in the real window: the chip opens the viewer, "Lav til
// TAVRUN-dokument" makes the document, and the window moves to it; the file
// stays on the note it was attached to.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { Document, Packer, Paragraph } from 'docx';

import { clickText } from './elements.mjs';
import { sqlite, startApp, waitFor } from './harness.mjs';
import { seedNote, withData } from './seed.mjs';
import { sharedDisplay } from './shared_app.mjs';

const shared = sharedDisplay();

const FILE_NAME = 'Lærerens ark.docx';
const PARAGRAPH = 'Læs kapitel 3 til på torsdag.';

test("a Word file in a note's list of files becomes a document note", async () => {
  const app = await startApp(shared.display);
  const dbFile = path.join(app.dataDir, 'tavrun.db');
  try {
    const noteId = await seedNote(app, 'note', 'Timen');
    const base64 = await Packer.toBase64String(new Document({ sections: [{ children: [new Paragraph(PARAGRAPH)] }] }));
    await withData(app, `
      const [noteId, base64, name] = args;
      const bytes = Uint8Array.from(atob(base64), (char) => char.charCodeAt(0));
      await data.addAttachment('note', noteId, new File([bytes], name));`, noteId, base64, FILE_NAME);
    await app.execute(`location.hash = '#/notes/${noteId}';`);
    await clickText(app, '.attachment-chips button', FILE_NAME);
    await clickText(app, '[role=dialog] button', 'Lav til TAVRUN-dokument');

    const madeId = await waitFor(
      () => app.execute('const id = /^#\\/notes\\/([\\w-]+)$/.exec(location.hash)?.[1]; return id && id !== arguments[0] ? id : null;', noteId),
      { what: 'the new document\'s page', timeout: 20000 },
    );
    await waitFor(
      () => app.execute('return document.querySelector(".ProseMirror")?.textContent.includes(arguments[0]) ?? false;', PARAGRAPH),
      { what: 'the document with the Word file\'s text' },
    );
    assert.equal(await sqlite(dbFile, `SELECT kind || '|' || title FROM note WHERE id = '${madeId}'`), 'document|Lærerens ark');
    assert.equal(await sqlite(dbFile, 'SELECT owner_type || \'|\' || owner_id FROM attachment'), `note|${noteId}`);
  } finally {
    await app.stop({ removeData: true });
  }
});
