import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';

const uiRoot = fileURLToPath(new URL('.', import.meta.url));

// The interface is served by the host from its embedded copy of ../dist (or of
// TAVRUN_DIST, so that several build folders can each have their own); the
// dev server on loopback port 1420 is only for development builds.
export default defineConfig({
  root: uiRoot,
  base: '/',
  plugins: [react()],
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
  },
});
