// @vitest-environment jsdom
// The read-only preview: empty sheets, the cut at rows and columns with the
// line for the rest, computed and formatted values with their alignment.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import SheetPreview from './SheetPreview';

afterEach(cleanup);

describe('the sheet preview', () => {
  it.each(['', '{"rows":[]}', 'ikke json'])('says the sheet is empty for %j', (json) => {
    render(<SheetPreview json={json} />);
    expect(screen.getByText('Arket er tomt.')).toBeTruthy();
  });

  it('shows 30 of 40 rows and says how many more there are', () => {
    render(<SheetPreview json={JSON.stringify({ rows: Array.from({ length: 40 }, (_, r) => [String(r + 1)]) })} />);
    expect(document.querySelectorAll('tr').length).toBe(30);
    expect(screen.getByText('+ 10 rækker mere')).toBeTruthy();
  });

  it('shows formatted values, at most maxCols columns, aligned by format or value', () => {
    const json = JSON.stringify({ rows: [['0,25', '=A1*2', 'tekst', 'skjult']], fmt: { '0:0': { num: 'percent' }, '0:2': { align: 'right', bold: true } } });
    render(<SheetPreview json={json} maxCols={3} />);
    const cells = Array.from(document.querySelectorAll('td'));
    expect(cells.map((td) => td.textContent)).toEqual(['25 %', '0,5', 'tekst']);
    expect(cells.map((td) => td.style.textAlign)).toEqual(['right', 'right', 'right']);
    expect(cells[2].style.fontWeight).toBe('700');
    expect(screen.queryByText('+', { exact: false })).toBeNull();
  });
});
