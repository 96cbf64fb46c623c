import { defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { dictionaryAssets } from './dictionaryAssets';
import { gzipSync } from 'node:zlib';

const uiRoot = fileURLToPath(new URL('.', import.meta.url));
const packages = fileURLToPath(new URL('../node_modules/', import.meta.url));

// Character recognition runs from our own files under /ocr/: the engine's
// worker, its two LSTM builds (with and without SIMD) and the Danish model
// from Debian's tesseract-ocr-dan, gzipped here at build time rather than
// kept in the repository. Both the build and the dev server serve them.
const DANISH_MODEL = '/usr/share/tesseract-ocr/5/tessdata/dan.traineddata';
const OCR_FILES: Record<string, () => Buffer> = {
  'worker.min.js': () => readFileSync(`${packages}tesseract.js/dist/worker.min.js`),
  'tesseract-core-lstm.wasm.js': () => readFileSync(`${packages}tesseract.js-core/tesseract-core-lstm.wasm.js`),
  'tesseract-core-simd-lstm.wasm.js': () => readFileSync(`${packages}tesseract.js-core/tesseract-core-simd-lstm.wasm.js`),
  'dan.traineddata.gz': () => {
    try {
      return gzipSync(readFileSync(DANISH_MODEL), { level: 9 });
    } catch (error) {
      throw new Error(`The Danish recognition model is missing (${DANISH_MODEL}); install tesseract-ocr-dan (scripts/setup.sh): ${error}`);
    }
  },
};

function ocrAssets(): Plugin {
  const made = new Map<string, Buffer>();
  const file = (name: string) => made.get(name) ?? made.set(name, OCR_FILES[name]()).get(name)!;
  return {
    name: 'tavrun-ocr-assets',
    configureServer(server) {
      server.middlewares.use('/ocr/', (request, response, next) => {
        const name = (request.url ?? '').replace(/^\//, '').replace(/\?.*$/, '');
        if (!(name in OCR_FILES)) return next();
        response.setHeader('Content-Type', name.endsWith('.js') ? 'text/javascript' : 'application/gzip');
        response.end(file(name));
      });
    },
    generateBundle() {
      for (const name of Object.keys(OCR_FILES)) {
        this.emitFile({ type: 'asset', fileName: `ocr/${name}`, source: file(name) });
      }
    },
  };
}

// The interface is served by the host from its embedded copy of ../dist (or of
// TAVRUN_DIST, so that several build folders can each have their own); the
// dev server on loopback port 1420 is only for development builds.
export default defineConfig({
  root: uiRoot,
  base: '/',
  plugins: [react(), ocrAssets(), dictionaryAssets()],
  publicDir: 'public',
  build: {
    outDir: process.env.TAVRUN_DIST || fileURLToPath(new URL('../dist', import.meta.url)),
    emptyOutDir: true,
    target: 'es2021',
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4096,
  },
  server: { host: '127.0.0.1', port: 1420, strictPort: true },
  preview: { host: '127.0.0.1', port: 1420, strictPort: true },
  test: {
    root: uiRoot,
    include: ['**/*.test.{ts,tsx}'],
    environment: 'node',
    restoreMocks: true,
    // Node 20 lacks what pdf.js's browser build expects; its legacy build is the same reader.
    alias: [{ find: /^pdfjs-dist$/, replacement: 'pdfjs-dist/legacy/build/pdf.mjs' }],
  },
});
