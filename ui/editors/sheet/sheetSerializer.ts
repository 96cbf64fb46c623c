// The stored text of a sheet after every commit, without writing the whole
// sheet again each time: a commit copies only the rows it changes, and the
// engine shares the values of unchanged rows, so each row's JSON and its line
// of plain text are kept per row array and only new rows are written. The
// result is the same as serializeSheet's.

import type { CellFormat } from './cellFormat';
import type { CellValue } from './cellValue';
import type { SheetValues } from './computeSheet';
import { trimKeeping } from './rowsEdit';
import { type Sheet, storedFields, textLine } from './sheetContent';

interface Line {
  r: number;
  fmt: Record<string, CellFormat>;
  text: string;
}

export class SheetSerializer {
  private json = new WeakMap<readonly string[], string>();
  private lines = new WeakMap<readonly CellValue[], Line>();
  private warmed = 0;

  /**
   * Writes the rows of a sheet just opened ahead of its first commit, a part
   * at a time: stops once `deadline` (a performance.now() time) has passed
   * and answers whether every row is written.
   */
  warm(sheet: Sheet, values: SheetValues, deadline: number): boolean {
    const fmt = storedFields(sheet).fmt ?? {};
    const from = this.warmed;
    for (; this.warmed < sheet.rows.length; this.warmed++) {
      // Each call writes at least one part, so a late deadline still moves on.
      if (this.warmed > from && this.warmed % 64 === 0 && performance.now() > deadline) return false;
      const r = this.warmed;
      const row = sheet.rows[r];
      if (!this.json.has(row)) this.json.set(row, JSON.stringify(row));
      const shown = values[r];
      if (shown && !this.lines.has(shown)) this.lines.set(shown, { r, fmt: sheet.fmt, text: textLine(shown, r, fmt) });
    }
    return true;
  }

  /** `values` are the engine's values of `sheet.rows`. */
  serialize(sheet: Sheet, values: SheetValues): { json: string; text: string } {
    const rows = trimKeeping(sheet.rows);
    const parts: string[] = new Array(rows.length);
    for (let r = 0; r < rows.length; r++) {
      let part = this.json.get(rows[r]);
      if (part === undefined) {
        part = JSON.stringify(rows[r]);
        this.json.set(rows[r], part);
      }
      parts[r] = part;
    }
    const fields = storedFields(sheet);
    const json = `{"v":1,"rows":[${parts.join(',')}],${JSON.stringify(fields).slice(1)}`;

    // A line depends on the row's values, its place (format keys hold the row) and the formats.
    const fmt = fields.fmt ?? {};
    const lines: string[] = [];
    for (let r = 0; r < values.length; r++) {
      const row = values[r];
      let line = this.lines.get(row);
      if (!line || line.r !== r || line.fmt !== sheet.fmt) {
        line = { r, fmt: sheet.fmt, text: textLine(row, r, fmt) };
        this.lines.set(row, line);
      }
      if (line.text !== '') lines.push(line.text);
    }
    return { json, text: lines.join('\n') };
  }
}
