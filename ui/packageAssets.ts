// Files the interface serves from its own assets that come from installed
// packages (the Danish spelling dictionary, the recognition engine and its
// model): taken at build time, and by the dev server, so the repository
// holds no copy. Each file is made once, on first use.

import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import type { Plugin } from 'vite';

/** Where a served file's bytes come from. */
export type AssetSource = () => Buffer;

const CONTENT_TYPES: Record<string, string> = {
  '.js': 'text/javascript',
  '.gz': 'application/gzip',
  '.txt': 'text/plain; charset=utf-8',
};

/** A file beside a package's main script (for packages that export nothing else). */
export function besidePackage(packageName: string, fileName: string): AssetSource {
  return () => {
    const script = createRequire(import.meta.url).resolve(packageName);
    return readFileSync(path.join(path.dirname(script), fileName));
  };
}

/** Serves `files` (address without the leading slash → source) from the dev server and emits them in the build. */
export function packageAssets(files: Record<string, AssetSource>): Plugin {
  const made = new Map<string, Buffer>();
  const bytesOf = (fileName: string): Buffer => {
    let bytes = made.get(fileName);
    if (!bytes) {
      bytes = files[fileName]();
      made.set(fileName, bytes);
    }
    return bytes;
  };
  return {
    name: 'tavrun-package-assets',
    configureServer(server) {
      server.middlewares.use((request, response, next) => {
        const fileName = (request.url ?? '').split('?')[0].replace(/^\//, '');
        if (!Object.hasOwn(files, fileName)) return next();
        response.setHeader('Content-Type', CONTENT_TYPES[path.extname(fileName)] ?? 'application/octet-stream');
        response.end(bytesOf(fileName));
      });
    },
    generateBundle() {
      for (const fileName of Object.keys(files)) this.emitFile({ type: 'asset', fileName, source: bytesOf(fileName) });
    },
  };
}
