// The interface's layers, lowest first: the host client (shell/ipc), the data
// layer, the shell (kit, layout, routes), the feature modules (every other
// top folder but pages), the pages, the entry (the files directly in ui/). An
// import, static or dynamic, reaches its own layer and the layers below it;
// feature modules do not import each other. Tests keep the rule too, except
// that any test may use the test database helper.
// Groups: the rule on small made-up trees; the real tree keeps it.

import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';

const LAYERS = ['shell/ipc', 'data', 'shell', 'feature', 'pages', 'entry'] as const;
type LayerName = (typeof LAYERS)[number];
const TEST_DATABASE = 'data/testing.ts';
const CODE = /\.tsx?$/;
const TEST = /\.test\.tsx?$/;

interface Layer {
  rank: number;
  /** How a message names it: the layer, or the feature module's folder. */
  name: string;
  feature?: string;
}

/** The layer of a path inside ui/ ("data/notes.ts"). */
function layerOf(file: string): Layer {
  const parts = file.split('/');
  const of = (name: LayerName, shown: string = name): Layer => ({ rank: LAYERS.indexOf(name), name: shown });
  if (parts.length === 1) return of('entry', 'the entry');
  const [top] = parts;
  if (top === 'shell') return parts[1] === 'ipc' && parts.length > 2 ? of('shell/ipc') : of('shell');
  if (top === 'data' || top === 'pages') return of(top);
  return { ...of('feature', top), feature: top };
}

/** The file an import names, among `files`; the bare path when none matches. */
function resolve(from: string, spec: string, files: ReadonlySet<string>): string {
  const bare = path.posix.normalize(path.posix.join(path.posix.dirname(from), spec.replace(/\?.*$/, '')));
  for (const tail of ['', '.ts', '.tsx', '/index.ts', '/index.tsx']) {
    if (files.has(bare + tail)) return bare + tail;
  }
  return bare;
}

/** Every import of `text` that breaks the rule, as "file:line: 'spec': reason". */
function breachesOf(file: string, text: string, files: ReadonlySet<string>): string[] {
  const own = layerOf(file);
  const found: string[] = [];
  for (const { fileName: spec, pos } of ts.preProcessFile(text, true, true).importedFiles) {
    if (!spec.startsWith('.')) continue; // packages
    const target = resolve(file, spec, files);
    if (TEST.test(file) && target === TEST_DATABASE) continue;
    const their = layerOf(target);
    const at = `${file}:${text.slice(0, pos).split('\n').length}: '${spec}'`;
    if (their.rank > own.rank) found.push(`${at}: ${their.name} is above ${own.name}`);
    else if (own.feature && their.feature && own.feature !== their.feature) {
      found.push(`${at}: feature modules ${own.feature} and ${their.feature} do not import each other`);
    }
  }
  return found;
}

/** The breaches of a whole tree: paths inside ui/ with their text (code files only are read). */
function treeBreaches(tree: Record<string, string>): string[] {
  const files = new Set(Object.keys(tree));
  return Object.entries(tree)
    .filter(([file]) => CODE.test(file))
    .flatMap(([file, text]) => breachesOf(file, text, files));
}

describe('the rule on small trees', () => {
  const BASE: Record<string, string> = {
    'shell/ipc/ipc.ts': '',
    'data/index.ts': '',
    'data/db.ts': '',
    'data/testing.ts': '',
    'shell/Layout.tsx': '',
    'shell/kit/Button.tsx': '',
    'shell/kit/kit.css': '',
    'editors/registry.tsx': '',
    'editors/rich/Editor.tsx': '',
    'export/pdf.ts': '',
    'pages/HomePage.tsx': '',
    'App.tsx': '',
  };

  it.each([
    ['down a layer, and within one', 'data/notes.ts', "import { invoke } from '../shell/ipc/ipc';\nimport { query } from './db';", []],
    ['the shell reaches data and the host client', 'shell/Sidebar.tsx', "import '../data';\nimport { invoke } from './ipc/ipc';\nimport './kit/kit.css';", []],
    ['up from the host client', 'shell/ipc/ipc.ts', "import { query } from '../../data/db';", ["shell/ipc/ipc.ts:1: '../../data/db': data is above shell/ipc"]],
    ['a folder import up', 'shell/ipc/events.ts', "\nimport * as data from '../../data';", ["shell/ipc/events.ts:2: '../../data': data is above shell/ipc"]],
    ['data into a feature module', 'data/driver.ts', "import { autoBackup } from '../backup/autoBackup';", ["data/driver.ts:1: '../backup/autoBackup': backup is above data"]],
    ['a dynamic import counts', 'data/notes.ts', "const load = () => import('../shell/kit/Button');", ["data/notes.ts:1: '../shell/kit/Button': shell is above data"]],
    ['a re-export counts', 'shell/kit/index.ts', "export { HomePage } from '../../pages/HomePage';", ["shell/kit/index.ts:1: '../../pages/HomePage': pages is above shell"]],
    ['the shell into a feature module', 'shell/Layout.tsx', "import { registry } from '../editors/registry';", ["shell/Layout.tsx:1: '../editors/registry': editors is above shell"]],
    ['inside one feature module and down from it', 'editors/rich/Toolbar.tsx', "import { Editor } from './Editor';\nimport { registry } from '../registry';\nimport { Button } from '../../shell/kit/Button';", []],
    ['one feature module into another', 'editors/rich/Editor.tsx', "import { toPdf } from '../../export/pdf';", ["editors/rich/Editor.tsx:1: '../../export/pdf': feature modules editors and export do not import each other"]],
    ['pages reach feature modules, the entry reaches pages', 'App.tsx', "import HomePage from './pages/HomePage';\nimport { registry } from './editors/registry';", []],
    ['a page into the entry', 'pages/HomePage.tsx', "import { App } from '../App';", ["pages/HomePage.tsx:1: '../App': the entry is above pages"]],
    ['packages do not count', 'shell/ipc/ipc.ts', "import { useState } from 'react';\nimport ts from 'typescript';", []],
    ['a test may use the test database from below it', 'shell/ipc/ipc.test.ts', "import { useTestDatabase } from '../../data/testing';", []],
    ['a test keeps the rule otherwise', 'shell/ipc/ipc.test.ts', "import { query } from '../../data/db';", ["shell/ipc/ipc.test.ts:1: '../../data/db': data is above shell/ipc"]],
    ['only tests get the test database exception', 'shell/ipc/probe.ts', "import { useTestDatabase } from '../../data/testing';", ["shell/ipc/probe.ts:1: '../../data/testing': data is above shell/ipc"]],
  ])('%s', (_case, file, text, expected) => {
    expect(treeBreaches({ ...BASE, [file]: text })).toEqual(expected);
  });
});

describe('the real tree', () => {
  it('imports only down the layers', () => {
    const root = fileURLToPath(new URL('.', import.meta.url));
    const tree: Record<string, string> = {};
    const walk = (folder: string) => {
      for (const entry of readdirSync(path.join(root, folder), { withFileTypes: true })) {
        const file = folder ? `${folder}/${entry.name}` : entry.name;
        if (entry.isDirectory()) {
          if (entry.name !== 'node_modules') walk(file);
        } else {
          tree[file] = CODE.test(file) ? readFileSync(path.join(root, file), 'utf8') : '';
        }
      }
    };
    walk('');
    expect(Object.keys(tree)).toContain('data/driver.ts');
    expect(treeBreaches(tree)).toEqual([]);
  });
});
