// Start-up time: from asking for the app until the page says it has rendered,
// for the real interface and for the same host serving a blank page (the
// floor). Usage: node bench/startup/startup.mjs [runs]
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { BINARY, startApp, startDisplay } from '../../tests/desktop/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const BLANK = process.env.TAVRUN_BLANK_BINARY ?? path.join(root, 'build/bench/startup/tavrun_blank_page');
const runs = Number(process.argv[2] ?? 8);

async function timeToRendered(display, binary) {
  const started = performance.now();
  const app = await startApp(display, { binary, waitRendered: false });
  try {
    for (;;) {
      if (await app.execute('return document.documentElement.dataset.rendered === "true";')) break;
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
    return performance.now() - started;
  } finally {
    await app.stop({ removeData: true });
  }
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

const display = await startDisplay();
const app = [];
const blank = [];
try {
  await timeToRendered(display, BINARY); // warm the file cache
  for (let i = 0; i < runs; i += 1) {
    // Interleaved, so drift on the machine hits both alike.
    app.push(await timeToRendered(display, BINARY));
    blank.push(await timeToRendered(display, BLANK));
  }
} finally {
  await display.stop();
}
const fmt = (ms) => `${ms.toFixed(0)} ms`;
console.log(`start-up to first render, ${runs} runs each (median, min..max)`);
console.log(`  interface   ${fmt(median(app))}  (${fmt(Math.min(...app))}..${fmt(Math.max(...app))})`);
console.log(`  blank page  ${fmt(median(blank))}  (${fmt(Math.min(...blank))}..${fmt(Math.max(...blank))})`);
console.log(`  ratio       ${(median(app) / median(blank)).toFixed(2)}x`);
