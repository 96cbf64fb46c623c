// @vitest-environment jsdom
// Date field: what the owner hears while typing (only parsed dates and a
// deliberate clearing), when the error line shows, and outside value changes.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DateField } from './DateField';

afterEach(cleanup);

function setup(initial = '') {
  const onChange = vi.fn();
  let setOutside: (value: string) => void = () => {};
  function Owner() {
    const [value, setValue] = useState(initial);
    setOutside = setValue;
    return (
      <DateField
        label="Afleveres"
        value={value}
        onChange={(next) => {
          onChange(next);
          setValue(next);
        }}
      />
    );
  }
  render(<Owner />);
  const input = screen.getByLabelText('Afleveres') as HTMLInputElement;
  const typeText = (text: string) => fireEvent.change(input, { target: { value: text } });
  return { onChange, input, typeText, setOutside: (v: string) => act(() => setOutside(v)) };
}

describe('DateField typing', () => {
  it('does not report an empty date while a stored date is being retyped', () => {
    const { onChange, typeText } = setup('2026-12-20');
    typeText('2');
    typeText('21');
    typeText('21.1');
    typeText('21.12.2');
    expect(onChange).not.toHaveBeenCalled();
    typeText('21.12.2026');
    expect(onChange.mock.calls).toEqual([['2026-12-21']]);
  });

  it('reports the empty text when the field is emptied by hand, without an error', () => {
    const { onChange, input, typeText } = setup('2026-12-20');
    typeText('');
    fireEvent.blur(input);
    expect(onChange.mock.calls).toEqual([['']]);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('shows the error only after the field is left or Enter is pressed', () => {
    const { input, typeText } = setup();
    typeText('12.1');
    expect(screen.queryByRole('alert')).toBeNull();
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(screen.getByRole('alert').textContent).toBe('Skriv datoen som dd.mm.åååå, fx 20.12.2026');
    expect(input.getAttribute('aria-invalid')).toBe('true');
  });

  it('rewrites a parsed text in the long form when the field is left', () => {
    const { onChange, input, typeText } = setup();
    typeText('5-1-26');
    fireEvent.blur(input);
    expect(input.value).toBe('05.01.2026');
    expect(onChange.mock.calls).toEqual([['2026-01-05']]);
  });

  it('clears through the cross button', () => {
    const { onChange, input } = setup('2026-12-20');
    fireEvent.click(screen.getByRole('button', { name: 'Fjern dato' }));
    expect(input.value).toBe('');
    expect(onChange.mock.calls).toEqual([['']]);
  });
});

describe('DateField outside changes', () => {
  it('shows a new value from the owner', () => {
    const { input, setOutside } = setup('2026-12-20');
    expect(input.value).toBe('20.12.2026');
    setOutside('2027-01-02');
    expect(input.value).toBe('02.01.2027');
    setOutside('');
    expect(input.value).toBe('');
  });

  it('keeps the typed text when it already means the owner value', () => {
    const { input, typeText } = setup();
    typeText('1.2.26');
    expect(input.value).toBe('1.2.26');
  });
});
