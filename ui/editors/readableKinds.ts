// Sheets until their editor comes: their content is shown as readable text,
// never in an editor that could save over it, and nothing is downloaded. The
// check keeps content of another shape out all the same.

import { lazy } from 'react';
import { checkContent, type StructureCheck } from './contentGuard';
import type { KindRecord } from './kindRecord';

export const UNKNOWN_SHEET_REASON = 'Regnearket har et ukendt format.';

/** The readable text in place of an editor; the presentation record uses it too until its editor comes. */
export const ReadableContentEditor = lazy(() => import('./ReadableContent'));
const ReadableContentPreview = lazy(() => import('./ReadableContent').then((module) => ({ default: module.ReadableText })));

function readableKind(structure: StructureCheck): KindRecord {
  return {
    frame: 'full',
    checkContent: (json) => checkContent(structure, json),
    download: null,
    Editor: ReadableContentEditor,
    Preview: ReadableContentPreview,
  };
}

export const SHEET_STAND_IN = readableKind((value) => (Array.isArray(value.rows) ? null : UNKNOWN_SHEET_REASON));
