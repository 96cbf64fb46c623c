// The text check over a sheet: every cell holding typed text (no formula, a
// text value) is a field named by its cell; showing a finding selects its
// cell, a fix rewrites its input.

import { useCallback, useEffect, useMemo, useRef } from 'react';
import { CheckPanel } from '../../check/CheckPanel';
import type { Dictionary } from '../../check/dictionary';
import { applyFix, type ShownFinding } from '../../check/findings';
import { type CheckField, checkFields } from '../../check/textCheck';
import { cellName, isFormula } from '../cells';
import type { SheetValues } from '../computeSheet';
import type { Cell } from '../selection';
import { cellKey } from '../sheetContent';

/** The text cells of a sheet as check fields, with the cell key as id. */
export function textCellFields(rows: readonly (readonly string[])[], values: SheetValues): CheckField[] {
  const fields: CheckField[] = [];
  rows.forEach((row, r) =>
    row.forEach((input, c) => {
      if (input !== '' && !isFormula(input) && typeof values[r]?.[c] === 'string') fields.push({ id: cellKey(r, c), where: cellName(r, c), text: input });
    }),
  );
  return fields;
}

/** The cell a finding of `textCellFields` belongs to. */
const findingCell = (finding: ShownFinding): Cell => {
  const [r, c] = finding.id.slice(0, finding.id.indexOf('|')).split(':').map(Number);
  return { r, c };
};

interface Props {
  rows: readonly string[][];
  values: SheetValues;
  onShow: (cell: Cell) => void;
  /** Stores the new input of a cell. */
  onFix: (cell: Cell, input: string) => void;
  onClose: () => void;
}

export function SheetCheckPanel({ rows, values, onShow, onFix, onClose }: Props) {
  const fields = useMemo(() => textCellFields(rows, values), [rows, values]);
  const latest = useRef({ fields, rows });
  latest.current = { fields, rows };
  const listeners = useRef(new Set<() => void>());
  useEffect(() => listeners.current.forEach((listener) => listener()), [fields]);

  const find = useCallback((dictionary: Dictionary | null) => checkFields(latest.current.fields, dictionary), []);
  const subscribe = useCallback((listener: () => void) => {
    listeners.current.add(listener);
    return () => listeners.current.delete(listener);
  }, []);
  const show = useCallback((finding: ShownFinding) => onShow(findingCell(finding)), [onShow]);
  const apply = useCallback(
    (finding: ShownFinding, replacement: string) => {
      const cell = findingCell(finding);
      const input = latest.current.rows[cell.r]?.[cell.c];
      if (input !== undefined) onFix(cell, applyFix(input, finding, replacement));
    },
    [onFix],
  );
  return <CheckPanel find={find} subscribe={subscribe} onShow={show} onApply={apply} onClose={onClose} />;
}
