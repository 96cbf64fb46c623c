// Character recognition: one shared engine in its own worker, reading Danish
// with the LSTM engine only. Every file it needs (worker, engine, language
// data) is served from our own assets under /ocr/: the app works offline,
// and the content security policy admits neither other hosts nor workers
// made from blob URLs. This module is loaded on first use only.

import type { Worker as OcrWorker } from 'tesseract.js';
import { OCR_MAX_SIDE } from './limits';

// A module using one SIMD instruction: where it validates, the engine built
// with SIMD runs (about twice as fast); elsewhere the plain build.
const SIMD_PROBE = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11,
]);

function ocrAsset(name: string): string {
  return new URL(`ocr/${name}`, document.baseURI).href;
}

/** The engine build for this web view. */
function coreFile(): string {
  return WebAssembly.validate(SIMD_PROBE) ? 'tesseract-core-simd-lstm.wasm.js' : 'tesseract-core-lstm.wasm.js';
}

let engine: Promise<OcrWorker> | null = null;

async function startEngine(): Promise<OcrWorker> {
  const { createWorker, OEM } = await import('tesseract.js');
  return createWorker('dan', OEM.LSTM_ONLY, {
    workerPath: ocrAsset('worker.min.js'),
    workerBlobURL: false,
    corePath: ocrAsset(coreFile()),
    langPath: new URL('ocr', document.baseURI).href,
    gzip: true,
    cacheMethod: 'none',
  });
}

function sharedEngine(): Promise<OcrWorker> {
  if (!engine) {
    const starting = startEngine();
    engine = starting;
    // A failed start is forgotten, so the next call tries again.
    starting.catch(() => {
      if (engine === starting) engine = null;
    });
  }
  return engine;
}

/** The text the engine reads in an image or canvas; starts the shared engine on first use. */
export async function recognize(image: HTMLCanvasElement | HTMLImageElement): Promise<string> {
  const worker = await sharedEngine();
  const { data } = await worker.recognize(image);
  return data.text;
}

/** Ends the engine's worker if one was started; the next recognize starts a new one. */
export async function stopOcr(): Promise<void> {
  const current = engine;
  engine = null;
  if (!current) return;
  try {
    const worker = await current;
    await worker.terminate();
  } catch {
    // An engine that never started has no worker to end.
  }
}

function decodeImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('Billedet kunne ikke læses'));
    image.src = url;
  });
}

/** The size an image is recognised at: its own, or scaled down so its longest side is OCR_MAX_SIDE. */
export function ocrSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, OCR_MAX_SIDE / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** The text in an image file: decoded, never enlarged, drawn on white, then recognised. */
export async function imageText(bytes: Uint8Array, mime: string): Promise<string> {
  const url = URL.createObjectURL(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: mime }));
  try {
    const image = await decodeImage(url);
    const { width, height } = ocrSize(image.naturalWidth, image.naturalHeight);
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    if (!context) throw new Error('Billedet kunne ikke tegnes');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, width, height);
    context.drawImage(image, 0, 0, width, height);
    return await recognize(canvas);
  } finally {
    URL.revokeObjectURL(url);
  }
}
