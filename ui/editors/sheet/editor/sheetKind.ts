// The record of the sheet kind: its editor and preview, the check its stored
// content must pass before the editor may open it, and its download.

import { lazy } from 'react';
import { checkContent, type CheckResult } from '../../contentGuard';
import type { KindDownload, KindRecord } from '../../kindRecord';

export const UNKNOWN_SHEET_REASON = 'Regnearket har et ukendt format.';
export const SHEET_NOT_DOWNLOADABLE = 'Arket kan ikke downloades sådan.';

const isCell = (cell: unknown) => cell === null || ['string', 'number', 'boolean'].includes(typeof cell);

/**
 * Rows must be lists of plain cells: the editor reads anything else as
 * empty or as text, and its first save would lose what it could not read.
 */
function sheetStructure(value: Record<string, unknown>): string | null {
  const { rows } = value;
  if (!Array.isArray(rows)) return UNKNOWN_SHEET_REASON;
  return rows.every((row) => Array.isArray(row) && row.every(isCell)) ? null : UNKNOWN_SHEET_REASON;
}

export function checkSheetContent(json: string | null | undefined): CheckResult {
  return checkContent(sheetStructure, json);
}

const SHEET_DOWNLOAD: KindDownload = {
  formats: ['pdf', 'xlsx', 'csv'],
  wrongFormat: SHEET_NOT_DOWNLOADABLE,
  unsafeContent: SHEET_NOT_DOWNLOADABLE,
  write: async (request) => (await import('./exportSheet')).exportSheet(request),
};

export const SHEET_KIND: KindRecord = {
  frame: 'full',
  checkContent: checkSheetContent,
  download: SHEET_DOWNLOAD,
  Editor: lazy(() => import('./SheetEditor')),
  Preview: lazy(() => import('./SheetPreview').then((module) => ({ default: module.RegistryPreview }))),
};
