// Workbooks written by LibreOffice Calc headless (a program written by
// nobody here) from small sheets described in a test, for the browser and
// desktop suites. Fails, never skips, when LibreOffice is missing.
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;');

// A number, a formula ("=…" in LibreOffice's own notation) or a text.
const cell = (value) =>
  typeof value === 'number'
    ? `<table:table-cell office:value-type="float" office:value="${value}"/>`
    : value.startsWith('=')
      ? `<table:table-cell table:formula="of:${escape(value)}"/>`
      : `<table:table-cell office:value-type="string"><text:p>${escape(value)}</text:p></table:table-cell>`;

/** The .xlsx bytes LibreOffice writes from `sheets` ({ name: rows of cells }). */
export async function workbookFromLibreOffice(sheets) {
  const dir = await mkdtemp(path.join(tmpdir(), 'tavrun-xlsx-'));
  try {
    const tables = Object.entries(sheets).map(
      ([name, rows]) =>
        `<table:table table:name="${escape(name)}">${rows.map((row) => `<table:table-row>${row.map(cell).join('')}</table:table-row>`).join('')}</table:table>`,
    );
    const source = path.join(dir, 'workbook.fods');
    await writeFile(
      source,
      `<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>${tables.join('')}</office:spreadsheet></office:body></office:document>`,
    );
    await promisify(execFile)('soffice', ['--headless', '--norestore', '--convert-to', 'xlsx', '--outdir', dir, source], {
      env: { ...process.env, HOME: dir },
      timeout: 180_000,
    }).catch((error) => {
      throw error.code === 'ENOENT' ? new Error('LibreOffice (soffice) is not installed: run scripts/setup.sh, which installs libreoffice-calc-nogui') : error;
    });
    return await readFile(path.join(dir, 'workbook.xlsx'));
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}
