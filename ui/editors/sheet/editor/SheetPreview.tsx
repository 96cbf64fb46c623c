// A sheet shown and never edited, as the note lists and the registry show it:
// the first rows and columns with their computed, formatted values.

import type { PreviewProps } from '../../editorProps';
import { alignFor, formatValue } from '../cellFormat';
import { computeSheet } from '../computeSheet';
import { widestRow } from '../selection';
import { cellKey, parseSheet } from '../sheetContent';
import './sheet.css';

interface Props {
  json: string;
  maxRows?: number;
  maxCols?: number;
}

export default function SheetPreview({ json, maxRows = 30, maxCols = 8 }: Props) {
  const sheet = parseSheet(json);
  if (sheet.rows.length === 0) return <p className="sheet-preview-empty">Arket er tomt.</p>;
  const values = computeSheet(sheet.rows);
  const shownRows = sheet.rows.slice(0, maxRows);
  const cols = Math.min(maxCols, widestRow(sheet.rows));
  const more = sheet.rows.length - shownRows.length;
  return (
    <div className="sheet-preview-frame">
      <table className="sheet-preview">
        <tbody>
          {shownRows.map((_, r) => (
            <tr key={r}>
              {Array.from({ length: cols }, (_, c) => {
                const value = values[r]?.[c] ?? null;
                const format = sheet.fmt[cellKey(r, c)];
                return (
                  <td key={c} style={{ textAlign: format?.align ?? alignFor(value), fontWeight: format?.bold ? 700 : undefined }}>
                    {formatValue(value, format)}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
      {more > 0 && <p className="sheet-preview-more">{`+ ${more} rækker mere`}</p>}
    </div>
  );
}

/** The preview as the registry shows it, in note lists: at most four columns. */
export function RegistryPreview({ json }: PreviewProps) {
  return <SheetPreview json={json} maxCols={4} />;
}
