// Character recognition of one dense Danish A4 page (our own text, rendered at
// 300 dpi) in the desktop window, through the real indexer: from the
// attachment's change to its stored text, less the indexer's fixed 500 ms
// wait. The floor is Debian's `tesseract` command on the same image with the
// same Danish model, LSTM only, start-up included as in the window, on one
// thread (the engine in the page has one); the multi-threaded command is
// printed beside it for reference. Also: reading a 100-page text PDF, with the
// same text stored as a plain text file as its floor.
// Usage: node bench/ocr/ocr.mjs [runs]   (needs a build with the interface: TAVRUN_BINARY)
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { startApp, startDisplay, waitFor } from '../../tests/desktop/harness.mjs';
import { withData } from '../../tests/desktop/seed.mjs';
import { median } from '../stats.mjs';

const runs = Number(process.argv[2] ?? 3);
const TESSDATA = '/usr/share/tesseract-ocr/5/tessdata';
const SCHEDULE_DELAY_MS = 500;

const PARAGRAPHS = [
  'Fotosyntesen foregår i planternes grønne blade, hvor klorofyllet opfanger lyset fra solen. Energien bruges til at omdanne kuldioxid og vand til sukker og ilt, og sukkeret bliver siden til stivelse, som planten gemmer til vinteren.',
  'Under besættelsen fra 1940 til 1945 forsøgte regeringen at føre en samarbejdspolitik, men modstandsbevægelsen voksede år for år. Sabotage mod jernbaner og fabrikker blev mere almindelig, og i august 1943 brød samarbejdet endelig sammen.',
  'Når man skriver en analyse af en novelle, begynder man ofte med at beskrive fortælleren, synsvinklen og komponentionen. Derefter ser man på personerne, miljøet og sproget, før man til sidst samler det hele i en fortolkning af tekstens tema.',
  'Ligningen for en ret linje skrives y = ax + b, hvor hældningen a fortæller, hvor meget y ændrer sig, når x øges med én. Skæringen med andenaksen er b, og to punkter på linjen er nok til at bestemme både a og b præcist.',
  'Københavns havn var i middelalderen en lille fiskerlandsby, men efter at biskop Absalon fik borgen i 1167, blev byen hurtigt et vigtigt handelssted. Sildefiskeriet i Øresund gav store indtægter, og købmændene byggede rige gårde.',
  'Cellens mitokondrier kaldes ofte for kraftværker, fordi de frigør energi fra sukker ved hjælp af ilt. Processen hedder respiration, og den giver kuldioxid og vand som affaldsstoffer, som blodet fører væk til lungerne og nyrerne.',
];
const PAGE_TEXT = Array.from({ length: 18 }, (_, index) => PARAGRAPHS[index % PARAGRAPHS.length]).join('\n\n');

function timeCommand(command, args, env) {
  const started = process.hrtime.bigint();
  execFileSync(command, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'ignore', 'ignore'] });
  return Number(process.hrtime.bigint() - started) / 1e6;
}

// A PDF of text pages in the standard Helvetica, Latin-1 as WinAnsi has it.
function textPdf(pages) {
  const objects = [, '<< /Type /Catalog /Pages 2 0 R >>', '', '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>'];
  const kids = [];
  pages.forEach((lines, index) => {
    const id = 4 + index * 2;
    const body = lines.map((line, row) => `BT /F1 10 Tf 50 ${790 - row * 13} Td (${line.replace(/[()\\]/g, '\\$&')}) Tj ET`).join('\n');
    objects[id] = `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents ${id + 1} 0 R >>`;
    objects[id + 1] = `<< /Length ${body.length} >>\nstream\n${body}\nendstream`;
    kids.push(`${id} 0 R`);
  });
  objects[2] = `<< /Type /Pages /Kids [${kids.join(' ')}] /Count ${kids.length} >>`;
  let out = '%PDF-1.4\n';
  const offsets = [];
  for (let id = 1; id < objects.length; id++) {
    offsets[id] = out.length;
    out += `${id} 0 obj\n${objects[id]}\nendobj\n`;
  }
  const xref = out.length;
  out += `xref\n0 ${objects.length}\n0000000000 65535 f \n`;
  for (let id = 1; id < objects.length; id++) out += `${String(offsets[id]).padStart(10, '0')} 00000 n \n`;
  out += `trailer\n<< /Size ${objects.length} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(out, 'latin1');
}

function wrap(text, width) {
  const lines = [];
  for (const paragraph of text.split('\n\n')) {
    let line = '';
    for (const word of paragraph.split(' ')) {
      if (line && line.length + word.length + 1 > width) {
        lines.push(line);
        line = word;
      } else line = line ? `${line} ${word}` : word;
    }
    lines.push(line, '');
  }
  return lines;
}

// Attaches the file and answers the milliseconds from the attachment's change
// to the stored text's, less the indexer's fixed wait, with the stored row.
const TIME_ONE_FILE = `
  const [base64, name, mime, owner] = args;
  const bytes = Uint8Array.from(atob(base64), (char) => char.charCodeAt(0));
  let added = 0;
  const stored = new Promise((resolve) => {
    const stop = data.subscribeChanges((changes) => {
      if (changes.has('attachment') && !added) added = performance.now();
      if (changes.has('attachment_text')) { stop(); resolve(performance.now()); }
    });
  });
  const row = await data.addAttachment('note', owner, new File([bytes], name, { type: mime }));
  const done = await stored;
  return { ms: done - added - ${SCHEDULE_DELAY_MS}, text: await data.getAttachmentText(row.id) };`;

const RENDER_PAGE = `
  const [lines, done] = arguments;
  const canvas = document.createElement('canvas');
  canvas.width = 2480;
  canvas.height = 3508;
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.fillStyle = '#000';
  context.font = '44px "DejaVu Sans", sans-serif';
  lines.forEach((line, row) => context.fillText(line, 118, 236 + row * 52));
  canvas.toBlob((blob) => {
    const reader = new FileReader();
    reader.onload = () => done(String(reader.result).split(',')[1]);
    reader.readAsDataURL(blob);
  }, 'image/png');`;

const work = await mkdtemp(path.join(tmpdir(), 'tavrun-ocr-bench-'));
const display = await startDisplay();
try {
  const app = await startApp(display);
  try {
    await waitFor(() => app.execute('return !!window.__TAVRUN_AUTOMATION__;'), { what: 'the automation hooks' });
    // The page is drawn by the web view itself: A4 at 300 dpi, 10.5 pt type.
    const pngBase64 = await app.executeAsync(RENDER_PAGE, wrap(PAGE_TEXT, 88).filter((line) => line !== ''));
    const png = Buffer.from(pngBase64, 'base64');
    const image = path.join(work, 'side.png');
    await writeFile(image, png);

    const nativeArgs = [image, path.join(work, 'native'), '-l', 'dan', '--oem', '1', '--tessdata-dir', TESSDATA];
    timeCommand('tesseract', nativeArgs, { OMP_THREAD_LIMIT: '1' });
    const nativeOne = [];
    const nativeAll = [];
    for (let run = 0; run < runs; run++) {
      nativeOne.push(timeCommand('tesseract', nativeArgs, { OMP_THREAD_LIMIT: '1' }));
      nativeAll.push(timeCommand('tesseract', nativeArgs, {}));
    }
    const nativeText = await readFile(path.join(work, 'native.txt'), 'utf8');

    const pdfLines = wrap(Array(12).fill(PAGE_TEXT).join('\n\n'), 95);
    const pages = Array.from({ length: 100 }, (_, index) => pdfLines.slice((index * 60) % (pdfLines.length - 60)).slice(0, 60));
    const pdf = textPdf(pages);
    const pdfAsText = Buffer.from(pages.map((lines) => lines.join('\n')).join('\n\n'));

    const note = await withData(app, `
      const education = await data.createEducation('Bench');
      const year = await data.createYear(education, '1.G');
      await data.setActiveYear(year);
      const subject = await data.createSubject(year, 'Dansk', 'mint', 'bio');
      return data.createNote(subject, null, 'note', 'Side');`);
    const core = await app.execute(`return WebAssembly.validate(new Uint8Array([0,97,115,109,1,0,0,0,1,5,1,96,0,1,123,3,2,1,0,10,10,1,8,0,65,0,253,15,253,98,11])) ? 'SIMD' : 'plain';`);
    const inWindow = [];
    let windowText = '';
    for (let run = 0; run < runs; run++) {
      const { ms, text } = await withData(app, TIME_ONE_FILE, png.toString('base64'), `side-${run}.png`, 'image/png', note);
      if (text.status !== 'ok') throw new Error(`the page was not read: ${text.status}`);
      inWindow.push(ms);
      windowText = text.text;
    }
    const pdfTimes = [];
    const pdfFloor = [];
    for (let run = 0; run < runs; run++) {
      const read = await withData(app, TIME_ONE_FILE, pdf.toString('base64'), `bog-${run}.pdf`, 'application/pdf', note);
      if (read.text.status !== 'ok') throw new Error(`the PDF was not read: ${read.text.status}`);
      pdfTimes.push(read.ms);
      pdfFloor.push((await withData(app, TIME_ONE_FILE, pdfAsText.toString('base64'), `bog-${run}.txt`, 'text/plain', note)).ms);
    }

    const words = (text) => new Set(text.toLowerCase().match(/[a-zæøå]+/g) ?? []);
    const source = words(PAGE_TEXT);
    const found = (text) => [...words(text)].filter((word) => source.has(word)).length;
    const ocr = median(inWindow);
    const floor = median(nativeOne);
    console.log(`OCR, one A4 page at 300 dpi (${PAGE_TEXT.length} characters, ${runs} runs, medians; engine build: ${core})`);
    console.log(`  in the window:              ${ocr.toFixed(0)} ms  (${found(windowText)} of ${source.size} words read)`);
    console.log(`  floor, tesseract, 1 thread: ${floor.toFixed(0)} ms  (${found(nativeText)} of ${source.size} words read)`);
    console.log(`  tesseract, all threads:     ${median(nativeAll).toFixed(0)} ms`);
    console.log(`  ratio:                      ${(ocr / floor).toFixed(2)} × (goal ≤ 2)`);
    console.log(`Text PDF of 100 pages (${pdf.length} bytes), ${runs} runs, medians`);
    console.log(`  in the window:              ${median(pdfTimes).toFixed(0)} ms`);
    console.log(`  floor, same text as .txt:   ${median(pdfFloor).toFixed(0)} ms`);
    console.log(`  ratio:                      ${(median(pdfTimes) / Math.max(1, median(pdfFloor))).toFixed(1)} ×`);
  } finally {
    await app.stop({ removeData: true });
  }
} finally {
  await display.stop();
  await rm(work, { recursive: true, force: true });
}
