// Exporting a 100-page document with 20 pictures to PDF and to Word in the
// real window, from the note page's menu to the saved toast, with the web
// process's peak memory meanwhile. Floors, measured in the same run: saving
// a file of the same size through the host's save alone (the time), and the
// pictures' total size (the memory). Goals: each export at most 5 s, and the
// web process growing by at most 3× the pictures' size.
// Usage: node bench/export/export.mjs [runs]   (TAVRUN_BINARY picks the app)
import { waitFor } from '../../tests/desktop/harness.mjs';
import { seedNote, withData } from '../../tests/desktop/seed.mjs';
import { benchExports, inExportWindow, NOISE_PHOTOS, SAVE_IN_PIECES } from '../menuExport.mjs';

const runs = Number(process.argv[2] ?? 3);
const PICTURES = 20;
const PARAGRAPHS = 1000; // about ten a page

await inExportWindow('export', async (window) => {
  const { app } = window;
  const made = await withData(app, `
    ${NOISE_PHOTOS}
    const note = args[0];
    const { rows, total } = await addNoisePhotos(note, ${PICTURES}, 1000, 750);
    const ids = rows.map((row) => row.id);
    const words = 'Cellen er den mindste enhed i levende organismer og består af cytoplasma omgivet af en membran'.split(' ');
    const content = [];
    for (let i = 0; i < ${PARAGRAPHS}; i += 1) {
      if (i % 50 === 0) content.push({ type: 'heading', attrs: { level: 2 }, content: [{ type: 'text', text: 'Afsnit ' + (i / 50 + 1) }] });
      const text = Array.from({ length: 60 }, (_, w) => words[(i + w) % words.length]).join(' ');
      content.push({ type: 'paragraph', content: [{ type: 'text', text }] });
      if (i % 50 === 25) content.push({ type: 'image', attrs: { src: null, alt: 'foto', title: null, attachment: ids[(i - 25) / 50] } });
    }
    const json = JSON.stringify({ type: 'doc', content });
    await data.saveNoteContent(note, json, '');
    return { note, total };`, await seedNote(app, 'document', 'Speciale'));
  await app.execute(`location.hash = '#/notes/${made.note}';`);
  // The export starts on a settled page: its menu there and every picture drawn.
  await waitFor(
    () =>
      app.execute(`const pictures = [...document.querySelectorAll('.ProseMirror img')];
        return !!document.querySelector('[aria-label="Flere handlinger"]') && pictures.length === ${PICTURES}
          && pictures.every((img) => img.complete && img.naturalWidth > 0);`),
    { what: 'the note page with its pictures', timeout: 60000 },
  );

  // The floor: the same number of bytes saved through the host's save alone.
  const saveOnce = (size, extension) =>
    app.executeAsync(`
      const done = arguments[arguments.length - 1];
      ${SAVE_IN_PIECES}
      const bytes = new Uint8Array(${size});
      const start = performance.now();
      saveInPieces(bytes, 'floor', '${extension}')
        .then(() => done(performance.now() - start), (error) => done({ error: String(error) }));`);

  await benchExports(window, {
    runs,
    formats: [['Download som PDF', 'pdf'], ['Download som Word', 'docx']],
    openMenu: `document.querySelector('[aria-label="Flere handlinger"]').click();`,
    saved: 'Gemt',
    floor: saveOnce,
    floorText: 'saving the same size alone',
    goalSeconds: 5,
    photoBytes: made.total,
    photoText: 'the pictures',
  });
});
