// The style part of a written workbook: fonts, fills, number formats and
// cell formats in lists that only grow and hold each distinct entry once, so
// every cell of one look shares one index however many cells there are.

import { alignFor, type CellFormat, decimalsOf } from '../cellFormat';
import type { CellValue } from '../cellValue';
import { xmlText } from './xmlText';

/** The first number the file format leaves to custom number formats. */
const FIRST_CUSTOM_FORMAT = 164;
/** The built-in "General" format. */
const GENERAL = 0;

class GrowingList {
  readonly items: string[] = [];
  private readonly index = new Map<string, number>();

  constructor(first: readonly string[]) {
    for (const item of first) this.add(item);
  }

  add(xml: string): number {
    let at = this.index.get(xml);
    if (at === undefined) {
      at = this.items.length;
      this.items.push(xml);
      this.index.set(xml, at);
    }
    return at;
  }
}

const zeros = (count: number) => (count > 0 ? `.${'0'.repeat(count)}` : '');

/** The number format code of a cell format, or undefined for the built-in general one. */
export function numberFormatCode(format: CellFormat | undefined): string | undefined {
  const dec = decimalsOf(format?.dec);
  switch (format?.num) {
    case 'number':
      return `#,##0${zeros(dec ?? 2)}`;
    case 'percent':
      return `0${zeros(dec ?? 0)}%`;
    case 'currency':
      return `#,##0${zeros(dec ?? 2)} "kr."`;
    default:
      return dec === undefined ? undefined : `0${zeros(dec)}`;
  }
}

const font = (bold: boolean, italic: boolean) =>
  `<font>${bold ? '<b/>' : ''}${italic ? '<i/>' : ''}<sz val="11"/><name val="Calibri"/><family val="2"/></font>`;

export class WorkbookStyles {
  private readonly fonts = new GrowingList([font(false, false)]);
  private readonly fills = new GrowingList(['<fill><patternFill patternType="none"/></fill>', '<fill><patternFill patternType="gray125"/></fill>']);
  private readonly numberFormats = new Map<string, number>();
  private readonly cellFormats = new GrowingList(['<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>']);

  /** The style index of a written cell with this format and value. */
  indexFor(format: CellFormat | undefined, value: CellValue): number {
    const fontId = this.fonts.add(font(!!format?.bold, !!format?.italic));
    const fill = format?.fill && /^#[0-9a-fA-F]{6}$/.test(format.fill) ? format.fill.slice(1).toUpperCase() : undefined;
    const fillId = fill
      ? this.fills.add(`<fill><patternFill patternType="solid"><fgColor rgb="FF${fill}"/><bgColor indexed="64"/></patternFill></fill>`)
      : 0;
    const numFmtId = this.numberFormatId(numberFormatCode(format));
    const horizontal = format?.align ?? alignFor(value);
    return this.cellFormats.add(
      `<xf numFmtId="${numFmtId}" fontId="${fontId}" fillId="${fillId}" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1" applyFill="1" applyAlignment="1">` +
        `<alignment horizontal="${horizontal}" vertical="top" wrapText="1"/></xf>`,
    );
  }

  private numberFormatId(code: string | undefined): number {
    if (code === undefined) return GENERAL;
    let id = this.numberFormats.get(code);
    if (id === undefined) {
      id = FIRST_CUSTOM_FORMAT + this.numberFormats.size;
      this.numberFormats.set(code, id);
    }
    return id;
  }

  xml(): string {
    const list = (name: string, items: readonly string[]) => `<${name} count="${items.length}">${items.join('')}</${name}>`;
    const formats = [...this.numberFormats].map(([code, id]) => `<numFmt numFmtId="${id}" formatCode="${xmlText(code)}"/>`);
    return (
      '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">' +
      (formats.length > 0 ? list('numFmts', formats) : '') +
      list('fonts', this.fonts.items) +
      list('fills', this.fills.items) +
      '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>' +
      '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>' +
      list('cellXfs', this.cellFormats.items) +
      '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>' +
      '</styleSheet>'
    );
  }
}
