// A block of cells as the clipboard carries it: tab-separated text and an
// HTML table. Pasted HTML is read in an inert document (DOMParser), never in
// the live page, so nothing in it can load or run.

import { trimRows } from './sheetContent';

const TSV_QUOTE = /[\t\n"]/;

export function rowsToTsv(rows: readonly (readonly string[])[]): string {
  return trimRows(rows)
    .map((row) => row.map((cell) => (TSV_QUOTE.test(cell) ? `"${cell.replace(/"/g, '""')}"` : cell)).join('\t'))
    .join('\n');
}

/** The rows of tab-separated text; always at least one row of one cell. */
export function tsvToRows(text: string): string[][] {
  let source = typeof text === 'string' ? text.replace(/\r\n?/g, '\n') : '';
  if (source.endsWith('\n')) source = source.slice(0, -1);
  const rows: string[][] = [];
  let row: string[] = [];
  let cell = '';
  let atCellStart = true;
  let quoted = false;
  for (let i = 0; i < source.length; i++) {
    const ch = source[i];
    if (quoted) {
      if (ch === '"') {
        if (source[i + 1] === '"') {
          cell += '"';
          i += 1;
        } else quoted = false;
      } else cell += ch;
      continue;
    }
    if (ch === '"' && atCellStart) {
      quoted = true;
      atCellStart = false;
    } else if (ch === '\t') {
      row.push(cell);
      cell = '';
      atCellStart = true;
    } else if (ch === '\n') {
      row.push(cell);
      rows.push(row);
      row = [];
      cell = '';
      atCellStart = true;
    } else {
      cell += ch;
      atCellStart = false;
    }
  }
  row.push(cell);
  rows.push(row);
  return rows;
}

const escapeHtml = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/\n/g, '<br>');

export function rowsToHtml(rows: readonly (readonly string[])[]): string {
  const body = trimRows(rows)
    .map((row) => `<tr>${row.map((cell) => `<td>${escapeHtml(cell)}</td>`).join('')}</tr>`)
    .join('');
  return `<table>${body}</table>`;
}

/** The rows of the first table in the HTML, or undefined when it has none (or no rows). */
export function htmlToRows(html: string): string[][] | undefined {
  if (typeof html !== 'string' || typeof DOMParser === 'undefined') return undefined;
  try {
    return tableRows(new DOMParser().parseFromString(html, 'text/html').querySelector('table'));
  } catch {
    return undefined; // markup too deep for the parser: nothing to paste
  }
}

function tableRows(table: HTMLTableElement | null): string[][] | undefined {
  if (!table) return undefined;
  const rows: string[][] = [];
  for (const tr of Array.from(table.rows)) {
    const row: string[] = [];
    for (const cell of Array.from(tr.cells)) {
      const copy = cell.cloneNode(true) as HTMLElement;
      for (const br of Array.from(copy.querySelectorAll('br'))) br.replaceWith('\n');
      row.push((copy.textContent ?? '').replace(/\u00a0/g, ' ').trim());
      for (let extra = 1; extra < cell.colSpan; extra++) row.push('');
    }
    rows.push(row);
  }
  return rows.length > 0 ? rows : undefined;
}
