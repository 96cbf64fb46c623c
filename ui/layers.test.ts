// The interface's layers, lowest first: the host client (shell/ipc), the data
// layer, the shell (kit, layout, routes), the feature rooms (every other top
// folder but pages), the pages, the entry (the files directly in ui/). An
// import, static or dynamic, reaches its own layer and the layers below it.
// The feature rooms have an order of their own; a room beside the order
// imports no other room. Some places hold pure code that imports no package
// and nothing impure. Tests keep the rules too, except that any test may use
// the test database helper and a test of pure code what its room may.
// Groups: the rules on small made-up trees; the real tree keeps them.

import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';

const LAYERS = ['shell/ipc', 'data', 'shell', 'feature', 'pages', 'entry'] as const;

/**
 * The feature rooms, lowest first: a room may import the rooms before it. A
 * shared piece lives in the lowest room all its callers reach. Each room says
 * why the rooms above it may lean on it.
 */
const FEATURE_ORDER: ReadonlyArray<readonly [room: string, why: string]> = [
  ['export', 'the document writers, the save and the page split: they know no React, so every room may write a file'],
  ['attachments', 'attachment views, picture addresses and the file readers with their zip check: editors show and read attachments'],
  ['glossary', 'the term dialog, the note picker and term discovery: the editor opens the dialog and picks notes'],
  ['editors', 'one folder per note kind, the registry that lists them, and the pieces the kinds share'],
  ['import', 'folder import: it makes notes of every kind and stores files'],
  ['onboarding', 'the first-start guide: it may import a folder for the student'],
];
/** Rooms beside the order: they import no other room; only pages and the entry reach them. */
const STANDALONE_ROOMS: readonly string[] = ['backup', 'updates'];

/**
 * Pure code inside a room: no React, no data layer, no package, nothing
 * outside the pure places, so that writers, workers and every room above
 * may run it as it is. Each says who needs it so.
 */
const PURE: ReadonlyArray<readonly [place: string, why: string]> = [
  ['editors/sheet/', 'the sheet engine: the sheet editor, its writers, the workbook import, the chart picker and the folder import compute sheets'],
  ['editors/deck/model/', 'the deck model: the presentation editor, its PDF and PowerPoint writers, the cue-card tab and presenter mode read decks'],
  ['editors/abc/superscript.ts', 'superscript exponents, which the formulas read and the cell inputs keep'],
  ['editors/undoStacks.ts', 'undo and redo over whole values, which the sheet history and the deck history keep'],
];
/** Places inside a pure place that are not pure themselves, each with the reason. */
const IMPURE_INSIDE: ReadonlyArray<readonly [place: string, why: string]> = [
  ['editors/sheet/editor/', 'the sheet editor, its preview and its kind record: React and the save over the pure engine'],
  ['editors/sheet/files/', 'the sheet PDF and workbook writers: jsPDF and JSZip over the pure engine'],
];
const within = (file: string, place: string) => (place.endsWith('/') ? file.startsWith(place) : file === place);
const isPure = (file: string) => PURE.some(([place]) => within(file, place)) && !IMPURE_INSIDE.some(([place]) => within(file, place));

type LayerName = (typeof LAYERS)[number];
const TEST_DATABASE = 'data/testing.ts';
const CODE = /\.tsx?$/;
const TEST = /\.test\.tsx?$/;

interface Layer {
  rank: number;
  /** How a message names it: the layer, or the feature room's folder. */
  name: string;
  feature?: string;
}

/** The place of a feature room in the order; null for a standalone room, undefined for one not listed. */
function featureRank(room: string): number | null | undefined {
  const at = FEATURE_ORDER.findIndex(([name]) => name === room);
  if (at >= 0) return at;
  return STANDALONE_ROOMS.includes(room) ? null : undefined;
}

/** Why an import from feature room `own` into feature room `their` breaks the order, or null when it keeps it. */
function featureBreach(own: string, their: string): string | null {
  if (own === their) return null;
  const [ownRank, theirRank] = [featureRank(own), featureRank(their)];
  if (ownRank === undefined) return `${own} is not in the order of feature rooms`;
  if (theirRank === undefined) return `${their} is not in the order of feature rooms`;
  if (ownRank === null || theirRank === null) return `${ownRank === null ? own : their} stands beside the feature rooms and imports none, nor is imported`;
  return theirRank > ownRank ? `${their} is above ${own} among the feature rooms` : null;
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
  const pure = isPure(file) && !TEST.test(file);
  for (const { fileName: spec, pos } of ts.preProcessFile(text, true, true).importedFiles) {
    const line = `${file}:${text.slice(0, pos).split('\n').length}: '${spec}'`;
    if (pure && !spec.startsWith('.')) found.push(`${line}: pure code imports no package`);
    if (!spec.startsWith('.')) continue; // packages
    const target = resolve(file, spec, files);
    if (pure && !isPure(target)) found.push(`${line}: pure code imports only pure code`);
    if (TEST.test(file) && target === TEST_DATABASE) continue;
    const their = layerOf(target);
    const at = `${file}:${text.slice(0, pos).split('\n').length}: '${spec}'`;
    if (their.rank > own.rank) found.push(`${at}: ${their.name} is above ${own.name}`);
    else if (own.feature && their.feature) {
      const breach = featureBreach(own.feature, their.feature);
      if (breach) found.push(`${at}: ${breach}`);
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

describe('the rules on small trees', () => {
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
    'editors/abc/superscript.ts': '',
    'editors/sheet/cellValue.ts': '',
    'editors/sheet/editor/Grid.tsx': '',
    'export/pdf.ts': '',
    'attachments/urls.ts': '',
    'glossary/TermDialog.tsx': '',
    'backup/backup.ts': '',
    'updates/updates.ts': '',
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
    ['a feature room reaches the rooms below it', 'editors/rich/Editor.tsx', "import { toPdf } from '../../export/pdf';\nimport { urls } from '../../attachments/urls';\nimport { TermDialog } from '../../glossary/TermDialog';", []],
    ['a feature room into one above it', 'export/pdf.ts', "import { Editor } from '../editors/rich/Editor';", ["export/pdf.ts:1: '../editors/rich/Editor': editors is above export among the feature rooms"]],
    ['a room just above counts too', 'attachments/urls.ts', "import { TermDialog } from '../glossary/TermDialog';", ["attachments/urls.ts:1: '../glossary/TermDialog': glossary is above attachments among the feature rooms"]],
    ['a standalone room into an ordered one', 'backup/backup.ts', "import { saveBytes } from '../export/pdf';", ["backup/backup.ts:1: '../export/pdf': backup stands beside the feature rooms and imports none, nor is imported"]],
    ['an ordered room into a standalone one', 'editors/registry.tsx', "import { check } from '../updates/updates';", ["editors/registry.tsx:1: '../updates/updates': updates stands beside the feature rooms and imports none, nor is imported"]],
    ['two standalone rooms', 'updates/updates.ts', "import { backup } from '../backup/backup';", ["updates/updates.ts:1: '../backup/backup': updates stands beside the feature rooms and imports none, nor is imported"]],
    ['a room not in the order', 'charts/Chart.tsx', "import { toPdf } from '../export/pdf';", ["charts/Chart.tsx:1: '../export/pdf': charts is not in the order of feature rooms"]],
    ['pages reach every room', 'pages/HomePage.tsx', "import { backup } from '../backup/backup';\nimport { Editor } from '../editors/rich/Editor';", []],
    ['pages reach feature rooms, the entry reaches pages', 'App.tsx', "import HomePage from './pages/HomePage';\nimport { registry } from './editors/registry';", []],
    ['a page into the entry', 'pages/HomePage.tsx', "import { App } from '../App';", ["pages/HomePage.tsx:1: '../App': the entry is above pages"]],
    ['packages do not count', 'shell/ipc/ipc.ts', "import { useState } from 'react';\nimport ts from 'typescript';", []],
    ['a test may use the test database from below it', 'shell/ipc/ipc.test.ts', "import { useTestDatabase } from '../../data/testing';", []],
    ['a test keeps the rule otherwise', 'shell/ipc/ipc.test.ts', "import { query } from '../../data/db';", ["shell/ipc/ipc.test.ts:1: '../../data/db': data is above shell/ipc"]],
    ['pure code within the pure places', 'editors/sheet/formula/parser.ts', "import { ERRORS } from '../cellValue';\nimport { fromSuperscript } from '../../abc/superscript';", []],
    ['pure code into the rest of its room', 'editors/sheet/cells.ts', "import { registry } from '../registry';", ["editors/sheet/cells.ts:1: '../registry': pure code imports only pure code"]],
    ['pure code into a package', 'editors/sheet/cells.ts', "import { useState } from 'react';", ["editors/sheet/cells.ts:1: 'react': pure code imports no package"]],
    ['the editor inside the engine folder uses React and the engine', 'editors/sheet/editor/Grid.tsx', "import { useState } from 'react';\nimport { ERRORS } from '../cellValue';\nimport { registry } from '../../registry';", []],
    ['the engine into the editor beside it', 'editors/sheet/cells.ts', "import { Grid } from './editor/Grid';", ["editors/sheet/cells.ts:1: './editor/Grid': pure code imports only pure code"]],
    ['pure code into the data layer', 'editors/sheet/cells.ts', "import { query } from '../../data/db';", ["editors/sheet/cells.ts:1: '../../data/db': pure code imports only pure code"]],
    ['a test of pure code may use anything the room may', 'editors/sheet/cells.test.ts', "import { render } from '@testing-library/react';\nimport { registry } from '../registry';", []],
    ['every room above reaches the pure code', 'import/folderImport.ts', "import { parseSheet } from '../editors/sheet/sheetContent';", []],
    ['only tests get the test database exception', 'shell/ipc/probe.ts', "import { useTestDatabase } from '../../data/testing';", ["shell/ipc/probe.ts:1: '../../data/testing': data is above shell/ipc"]],
  ])('%s', (_case, file, text, expected) => {
    expect(treeBreaches({ ...BASE, [file]: text })).toEqual(expected);
  });
});

describe('the real tree', () => {
  it('imports only down the layers and the order of rooms', () => {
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

  it('names every feature room that holds code in the order or beside it', () => {
    const root = fileURLToPath(new URL('.', import.meta.url));
    const rooms = readdirSync(root, { withFileTypes: true })
      .filter((entry) => entry.isDirectory() && !['shell', 'data', 'pages', 'node_modules'].includes(entry.name))
      .filter((entry) => readdirSync(path.join(root, entry.name), { recursive: true }).some((file) => CODE.test(String(file))))
      .map((entry) => entry.name);
    expect(rooms.filter((room) => featureRank(room) === undefined)).toEqual([]);
  });
});
