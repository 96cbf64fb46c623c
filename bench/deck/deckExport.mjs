// Exporting a 30-slide presentation with 10 photos (about 30 MB) and 5 charts
// to PDF and to PowerPoint in the real window, from the editor's "Eksportér"
// menu to the saved toast, with the web process's peak memory meanwhile.
// Floors, measured in the same run: reading the same photo bytes from the
// attachment store (the time), and the photos' total size (the memory).
// Goals: each export at most 3 s, and the web process growing by at most 3×
// the photos' size.
// With "turned", the photos are JPEGs that ask to be turned (EXIF), which
// the export draws turned.
// Usage: node bench/deck/deckExport.mjs [runs] [turned]   (TAVRUN_BINARY picks the app)
import { waitFor } from '../../tests/desktop/harness.mjs';
import { seedNote, withData } from '../../tests/desktop/seed.mjs';
import { benchExports, inExportWindow, NOISE_PHOTOS } from '../menuExport.mjs';

const runs = Number(process.argv[2] ?? 3);
const turned = process.argv[3] === 'turned';
const SLIDES = 30;
const PHOTOS = 10;
const CHARTS = 5;

await inExportWindow('deck', async (window) => {
  const { app } = window;
  const made = await withData(app, `
    ${NOISE_PHOTOS}
    const note = args[0];
    // 1000 × 1000 photos, about 3 MB each as PNG.
    const { rows: photos, total } = await addNoisePhotos(note, ${PHOTOS}, 1000, 1000, ${turned});
    const slides = [];
    for (let i = 0; i < ${SLIDES}; i += 1) {
      const elements = [
        { id: 't' + i, type: 'text', x: 120, y: 90, w: 1680, h: 150, text: 'Slide ' + (i + 1) + ': fotosyntese', role: 'title', size: 64, bold: true },
        { id: 'b' + i, type: 'text', x: 1000, y: 280, w: 800, h: 700, text: 'Lys\\nVand\\nKuldioxid\\nSukker og ilt', size: 38, bullets: true },
        { id: 'p' + i, type: 'image', x: 120, y: 280, w: 820, h: 680, attachment: photos[i % ${PHOTOS}].id, fit: i % 2 ? 'cover' : 'contain' },
      ];
      if (i % ${SLIDES / CHARTS} === 0) {
        elements.push({ id: 'c' + i, type: 'chart', x: 1000, y: 600, w: 800, h: 400, chart: ['column', 'bar', 'line', 'pie', 'scatter'][(i / ${SLIDES / CHARTS}) % 5], title: 'Ilt',
          data: { categories: ['1', '2', '3', '4', '5', '6'], series: [{ name: 'Ilt', values: [3, 5, 2, 8, 6, 4] }, { name: 'CO2', values: [4, 2, 6, 1, 3, 5] }] }, source: null });
      }
      slides.push({ id: 's' + i, layout: 'blank', elements });
      await data.createCueCard({ deckId: note, slideId: 's' + i }, 'Husk at sige noget om slide ' + (i + 1));
    }
    await data.saveNoteContent(note, JSON.stringify({ v: 1, theme: 'light', slides }), '');
    return { note, total, paths: photos.map((row) => row.storage_path) };`, await seedNote(app, 'presentation', 'Fremlæggelse'));
  await app.execute(`location.hash = '#/notes/${made.note}';`);
  // The export starts on a settled editor: every picture on its slides drawn.
  await waitFor(
    () =>
      app.execute(`const pictures = [...document.querySelectorAll('.slide-view img')];
        return !!document.querySelector('[data-testid=deck-canvas] .slide-view') && pictures.length > 0
          && pictures.every((img) => img.complete && img.naturalWidth > 0);`),
    { what: 'the presentation editor with its pictures', timeout: 60000 },
  );

  // The floor: the same photos' bytes read from the attachment store.
  const readPhotos = () =>
    withData(app, `
      const start = performance.now();
      let bytes = 0;
      for (const path of args[0]) bytes += (await data.attachmentStore.read(path)).length;
      return performance.now() - start;`, made.paths);

  await benchExports(window, {
    runs,
    formats: [['PDF (.pdf)', 'pdf'], ['PowerPoint (.pptx)', 'pptx']],
    openMenu: `[...document.querySelectorAll('button')].find((el) => el.textContent.trim() === 'Eksportér').click();`,
    saved: 'gemt',
    floor: () => readPhotos(),
    floorText: 'reading the photos from the store',
    goalSeconds: 3,
    photoBytes: made.total,
    photoText: turned ? 'the turned photos' : 'the photos',
  });
});
