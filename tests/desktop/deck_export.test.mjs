// A presentation exported in the real window from its editor's "Eksportér"
// menu, through the save dialog (under --automation its answer is given on
// the command line): as PDF, with its text, its picture stored once and the
// chart WebKit drew; and as PowerPoint, with a slide part per slide, one
// media part for the picture both slides show, a GIF drawn again as PNG, a
// native chart and the cue card as the first slide's notes; a photo that asks
// to be turned goes into the PDF turned, as the slide shows it, and an SVG
// drawn as a picture.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { promisify } from 'node:util';
import { test } from 'node:test';
import JSZip from 'jszip';

import { startApp, waitFor } from './harness.mjs';
import { sharedDisplay } from './shared_app.mjs';
import { seedNote, withData } from './seed.mjs';
import { pickMenuEntry } from './elements.mjs';
import { toastHolding } from './toasts.mjs';
import { RECORD_TOASTS } from '../shownToasts.mjs';

const execFileAsync = promisify(execFile);
const shared = sharedDisplay('tavrun-deck-export-');

/** A 40 × 20 px red PNG. */
const LOGO = 'iVBORw0KGgoAAAANSUhEUgAAACgAAAAUCAIAAABwJOjsAAAAJElEQVR4nGM4YaMxIIhh1OJRi0ctHrV41OJRi0ctHrV45FgMAChCqa4mboQ1AAAAAElFTkSuQmCC';

/** A 1 × 1 GIF: a picture type the files take only as PNG. */
const DOT_GIF = 'R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==';

/**
 * A 40 × 20 px JPEG (ImageMagick's, a blue band on its left) with an EXIF
 * block asking to turn it a quarter clockwise, as a phone stores a photo
 * taken upright: shown 20 × 40 px.
 */
const TURNED_JPEG = '/9j/4QAiRXhpZgAATU0AKgAAAAgAAQESAAMAAAABAAYAAAAAAAD/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgICAgMCAgIDAwMDBAYEBAQEBAgGBgUGCQgKCgkICQkKDA8MCgsOCwkJDRENDg8QEBEQCgwSExIQEw8QEBD/2wBDAQMDAwQDBAgEBAgQCwkLEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBD/wAARCAAUACgDAREAAhEBAxEB/8QAFwABAQEBAAAAAAAAAAAAAAAAAAcFCf/EABoQAQABBQAAAAAAAAAAAAAAAAACBAY2g7P/xAAXAQEBAQEAAAAAAAAAAAAAAAAACQcG/8QAHBEBAAEEAwAAAAAAAAAAAAAAAAMFBzeDCLO0/9oADAMBAAIRAxEAPwDnuqm4dXrDxSh29ZJV8kcn1PT54lKLA47p27vlb7DWxgAIEuMjor1h4pQ7eskq+SOT6np88SlFgcd07d3yt9hrYwAECXGR0V6w8UodvWSVfJHJ9T0+eJSiwOO6du75W+w1sYAD/9k=';

/** A 40 × 20 px SVG, which WebKit's createImageBitmap cannot read. */
const SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#1F88C7"/></svg>';

/** A two-slide deck with a title, a picture on both slides, a GIF and a chart on the second, and one card; its page open. */
async function openDeck(app) {
  const noteId = await withData(app, `
      const education = await data.createEducation('Gymnasiet');
      const year = await data.createYear(education, '2.g');
      const subject = await data.createSubject(year, 'Biologi', 'mint', 'book');
      const note = await data.createNote(subject, null, 'presentation', 'Fotosyntese');
      const bytes = Uint8Array.from(atob(args[0]), (char) => char.charCodeAt(0));
      const logo = await data.addAttachment('note', note, new File([bytes], 'logo.png', { type: 'image/png' }));
      const gifBytes = Uint8Array.from(atob(args[1]), (char) => char.charCodeAt(0));
      const dot = await data.addAttachment('note', note, new File([gifBytes], 'prik.gif', { type: 'image/gif' }));
      const picture = { id: 'p', type: 'image', x: 1700, y: 40, w: 160, h: 80, attachment: logo.id, fit: 'contain' };
      const deck = { v: 1, theme: 'light', slides: [
        { id: 's1', layout: 'blank', elements: [
          { id: 't1', type: 'text', x: 120, y: 340, w: 1680, h: 200, text: 'Fotosyntese og x⁴', role: 'title', size: 96, bold: true }, picture] },
        { id: 's2', layout: 'blank', elements: [
          { id: 'c1', type: 'chart', x: 120, y: 200, w: 800, h: 500, chart: 'column', title: 'Ilt',
            data: { categories: ['Lys', 'Mørke'], series: [{ name: 'Ilt', values: [8, 2] }] }, source: null },
          { ...picture, id: 'p2' },
          { id: 'g', type: 'image', x: 1000, y: 200, w: 100, h: 100, attachment: dot.id, fit: 'contain' }] },
      ] };
      await data.saveNoteContent(note, JSON.stringify(deck), 'Fotosyntese og x⁴');
      await data.createCueCard({ deckId: note, slideId: 's1' }, 'Start med et spørgsmål');
      return note;`, LOGO, DOT_GIF);
  await showDeck(app, noteId);
}

/** Opens the deck `noteId` and records the toasts from then on. */
async function showDeck(app, noteId) {
  await app.execute(`location.hash = '#/notes/${noteId}';`);
  await waitFor(() => app.execute('return !!document.querySelector("[data-testid=deck-canvas] .slide-view");'), { what: 'the slide canvas' });
  await app.execute(RECORD_TOASTS);
}

async function exportAs(app, label) {
  await app.execute(`[...document.querySelectorAll('button')].find((el) => el.textContent.trim() === 'Eksportér').click();`);
  await pickMenuEntry(app, label);
}

const shownToast = (app, text) => toastHolding(app, [text, 'mislykkedes', 'galt'], { what: 'the saved toast' });

test('"PDF (.pdf)" writes a page per slide with the text, the picture once and the drawn chart', async () => {
  const chosen = path.join(shared.scratch, 'Fotosyntese');
  const app = await startApp(shared.display, { args: [`--test-save-as=${chosen}`] });
  try {
    await openDeck(app);
    await exportAs(app, 'PDF (.pdf)');
    assert.equal(await shownToast(app, 'PDF gemt'), `PDF gemt i ${chosen}.pdf`);
    const { stdout: info } = await execFileAsync('pdfinfo', ['-f', '1', '-l', '2', `${chosen}.pdf`]);
    assert.match(info, /^Pages:\s+2$/m);
    assert.equal(info.match(/^Page\s+\d size:\s+960 x 540 pts$/gm)?.length, 2);
    const { stdout: text } = await execFileAsync('pdftotext', [`${chosen}.pdf`, '-']);
    assert.ok(text.includes('Fotosyntese og x^4'), text);
    const { stdout: list } = await execFileAsync('pdfimages', ['-list', `${chosen}.pdf`]);
    const images = list.trim().split('\n').slice(2).map((row) => row.trim().split(/\s+/)).filter((fields) => fields[2] === 'image');
    // The logo on both pages is one object; the chart is drawn at its own 800 × 500 px.
    const logos = images.filter(([, , , width]) => width === '40');
    assert.deepEqual(logos.map(([page]) => page), ['1', '2']);
    assert.equal(new Set(logos.map((fields) => fields[10])).size, 1);
    assert.deepEqual(images.filter(([, , , width]) => width === '800').map(([page, , , width, height]) => [page, width, height]), [['2', '800', '500']]);
    assert.deepEqual(images.filter(([, , , width]) => width === '1').map(([page, , , width, height]) => [page, width, height]), [['2', '1', '1']]);
  } finally {
    await app.stop({ removeData: true });
  }
});

test('"PowerPoint (.pptx)" writes the slides, one media part, a native chart and the card as notes', async () => {
  const chosen = path.join(shared.scratch, 'Fotosyntese');
  const app = await startApp(shared.display, { args: [`--test-save-as=${chosen}`] });
  try {
    await openDeck(app);
    await exportAs(app, 'PowerPoint (.pptx)');
    assert.equal(await shownToast(app, 'PowerPoint-fil gemt'), `PowerPoint-fil gemt i ${chosen}.pptx`);
    const zip = await JSZip.loadAsync(await readFile(`${chosen}.pptx`));
    const names = Object.keys(zip.files).filter((name) => !zip.files[name].dir);
    assert.deepEqual(names.filter((name) => /^ppt\/slides\/slide\d+\.xml$/.test(name)).sort(), ['ppt/slides/slide1.xml', 'ppt/slides/slide2.xml']);
    assert.deepEqual(names.filter((name) => name.startsWith('ppt/media/')).sort(), ['ppt/media/billede-1.png', 'ppt/media/billede-2.png']);
    assert.equal((await zip.file('ppt/media/billede-1.png').async('base64')), LOGO);
    // The GIF, drawn again as PNG.
    const dot = Buffer.from(await zip.file('ppt/media/billede-2.png').async('uint8array'));
    assert.equal(dot.subarray(1, 4).toString('latin1'), 'PNG');
    assert.deepEqual([dot.readUInt32BE(16), dot.readUInt32BE(20)], [1, 1]);
    assert.ok((await zip.file('ppt/slides/slide1.xml').async('string')).includes('<a:t>Fotosyntese og x⁴</a:t>'));
    const chart = await zip.file('ppt/charts/chart1.xml').async('string');
    assert.ok(chart.includes('<c:barDir val="col"/>') && chart.includes('<c:v>Mørke</c:v>'), chart);
    assert.ok((await zip.file('ppt/notesSlides/notesSlide1.xml').async('string')).includes('<a:t>Start med et spørgsmål</a:t>'));
  } finally {
    await app.stop({ removeData: true });
  }
});

test('"PDF (.pdf)" holds a photo turned as the slide shows it, and an SVG drawn as a picture', async () => {
  const chosen = path.join(shared.scratch, 'Billeder');
  const app = await startApp(shared.display, { args: [`--test-save-as=${chosen}`] });
  try {
    const noteId = await seedNote(app, 'presentation', 'Billeder');
    await withData(app, `
        const note = args[2];
        const photoBytes = Uint8Array.from(atob(args[0]), (char) => char.charCodeAt(0));
        const photo = await data.addAttachment('note', note, new File([photoBytes], 'foto.jpg', { type: 'image/jpeg' }));
        const drawing = await data.addAttachment('note', note, new File([args[1]], 'tegning.svg', { type: 'image/svg+xml' }));
        const deck = { v: 1, theme: 'light', slides: [{ id: 's1', layout: 'blank', elements: [
          { id: 'p', type: 'image', x: 100, y: 100, w: 400, h: 800, attachment: photo.id, fit: 'contain' },
          { id: 'd', type: 'image', x: 800, y: 100, w: 800, h: 400, attachment: drawing.id, fit: 'contain' }] }] };
        await data.saveNoteContent(note, JSON.stringify(deck), '');`, TURNED_JPEG, SVG, noteId);
    await showDeck(app, noteId);
    await exportAs(app, 'PDF (.pdf)');
    assert.equal(await shownToast(app, 'PDF gemt'), `PDF gemt i ${chosen}.pdf`);
    const { stdout: list } = await execFileAsync('pdfimages', ['-list', `${chosen}.pdf`]);
    const sizes = list.trim().split('\n').slice(2).map((row) => row.trim().split(/\s+/)).filter((fields) => fields[2] === 'image');
    // The photo upright, 20 × 40, still a JPEG; the SVG drawn a slide wide.
    assert.deepEqual(sizes.map(([, , , width, height, , , , enc]) => [width, height, enc]).sort(), [['1920', '960', 'image'], ['20', '40', 'jpeg']]);
  } finally {
    await app.stop({ removeData: true });
  }
});
