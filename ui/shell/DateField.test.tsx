// @vitest-environment jsdom
// Date field: what the owner hears for keystroke sequences (finished dates
// while typing, parsed dates on leaving, a deliberate clearing) and what the
// field then shows; outside value changes and the calendar; an autosaving
// owner that must never save a half-typed date.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useAutosave } from './autosave';
import { DateField } from './DateField';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function renderOwned(initial = '') {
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
  return { onChange, setOutside: (v: string) => act(() => setOutside(v)) };
}

const input = () => screen.getByLabelText('Afleveres') as HTMLInputElement;
const alertText = () => screen.queryByRole('alert')?.textContent ?? null;

// One keystroke at a time, as the student types: "20.12" then "2" types "20.122".
type Step = { type: string } | { back: number } | { set: string } | 'blur' | 'enter' | 'clear';

function run(steps: Step[]) {
  for (const step of steps) {
    if (step === 'blur') fireEvent.blur(input());
    else if (step === 'enter') fireEvent.keyDown(input(), { key: 'Enter' });
    else if (step === 'clear') fireEvent.click(screen.getByRole('button', { name: 'Fjern dato' }));
    else if ('set' in step) fireEvent.change(input(), { target: { value: step.set } });
    else if ('back' in step)
      for (let i = 0; i < step.back; i += 1) fireEvent.change(input(), { target: { value: input().value.slice(0, -1) } });
    else for (const char of step.type) fireEvent.change(input(), { target: { value: input().value + char } });
  }
}

const FORMAT_HINT = 'Skriv datoen som dd.mm.åååå, fx 20.12.2026';

describe('DateField keystrokes', () => {
  it.each<[string, string, Step[], string[], string, string | null]>([
    // name, stored value, steps, reported values, shown text, error line
    ['a full date, not before its last digit', '', [{ type: '20.12.202' }], [], '20.12.202', null],
    ['a full date, at its last digit', '', [{ type: '20.12.2026' }], ['2026-12-20'], '20.12.2026', null],
    ['eight digits', '', [{ type: '01022026' }], ['2026-02-01'], '01022026', null],
    ['a two-digit year while typing', '', [{ type: '20.12.20' }], [], '20.12.20', null],
    ['a two-digit year, then leaving', '', [{ type: '20.12.20' }, 'blur'], ['2020-12-20'], '20.12.2020', null],
    ['a short form, then Enter', '', [{ type: '5-1-26' }, 'enter'], ['2026-01-05'], '05.01.2026', null],
    ['a full date, then Enter and leaving', '', [{ type: '20.12.2026' }, 'enter', 'blur'], ['2026-12-20'], '20.12.2026', null],
    ['an unfinished text while typing', '', [{ type: '12.1' }], [], '12.1', null],
    [
      'an unfinished text, then Enter',
      '',
      [{ type: '12.1' }, 'enter'],
      [],
      '12.1',
      `${FORMAT_HINT}Datoen er ikke ændret – der er stadig ingen dato.`,
    ],
    [
      'a date that does not exist',
      '',
      [{ type: '30.02.2026' }, 'blur'],
      [],
      '30.02.2026',
      `${FORMAT_HINT}Datoen er ikke ændret – der er stadig ingen dato.`,
    ],
    [
      'deleting back to an unfinished text after a full date',
      '',
      [{ type: '20.12.2026' }, { back: 10 }, { type: '12.1' }],
      ['2026-12-20'],
      '12.1',
      null,
    ],
    [
      'the same, then leaving',
      '',
      [{ type: '20.12.2026' }, { back: 10 }, { type: '12.1' }, 'blur'],
      ['2026-12-20'],
      '12.1',
      `${FORMAT_HINT}Datoen er ikke ændret – den er stadig 20.12.2026.`,
    ],
    ['retyping a stored date', '2026-12-20', [{ back: 10 }, { type: '21.12.2026' }], ['2026-12-21'], '21.12.2026', null],
    ['retyping a stored date, halfway', '2026-12-20', [{ back: 4 }, { type: '20' }], [], '20.12.20', null],
    ['emptying by hand, while typing', '2026-12-20', [{ back: 10 }], [], '', null],
    ['emptying by hand, then leaving', '2026-12-20', [{ back: 10 }, 'blur'], [''], '', null],
    ['the cross button', '2026-12-20', ['clear'], [''], '', null],
    ['the cross button on an unfinished text', '2026-12-20', [{ set: '12.1' }, 'clear'], [''], '', null],
    ['a finished date after an error', '', [{ type: '12.1' }, 'blur', { set: '20.12.2026' }], ['2026-12-20'], '20.12.2026', null],
  ])('%s', (_name, stored, steps, reported, shown, error) => {
    const { onChange } = renderOwned(stored);
    run(steps);
    expect(onChange.mock.calls.map(([iso]) => iso)).toEqual(reported);
    expect(input().value).toBe(shown);
    expect(alertText()).toBe(error);
    expect(input().getAttribute('aria-invalid')).toBe(error === null ? null : 'true');
  });
});

describe('DateField outside changes and the calendar', () => {
  it('shows a new value from the owner, also over an unfinished text', () => {
    const { setOutside } = renderOwned('2026-12-20');
    expect(input().value).toBe('20.12.2026');
    run([{ set: '12.1' }, 'blur']);
    setOutside('2027-01-02');
    expect(input().value).toBe('02.01.2027');
    expect(alertText()).toBeNull();
    setOutside('');
    expect(input().value).toBe('');
  });

  it('keeps a typed text that already means the new value', () => {
    const { setOutside } = renderOwned();
    run([{ type: '1.2.26' }]);
    setOutside('2026-02-01');
    expect(input().value).toBe('1.2.26');
  });

  it('reports a date picked in the calendar and shows it', () => {
    const { onChange } = renderOwned();
    fireEvent.change(screen.getByLabelText('Afleveres — vælg i kalender'), { target: { value: '2026-03-04' } });
    expect(onChange.mock.calls).toEqual([['2026-03-04']]);
    expect(input().value).toBe('04.03.2026');
  });
});

// An owner like the assignment editor: every reported date is scheduled for
// saving, and the save runs after the autosave's pause.
describe('DateField in an autosaving form', () => {
  function renderAutosaving() {
    const save = vi.fn(async (_due: string) => {});
    function Editor() {
      const [due, setDue] = useState('');
      const autosave = useAutosave(save);
      return (
        <DateField
          label="Afleveres"
          value={due}
          onChange={(next) => {
            setDue(next);
            autosave.schedule(next);
          }}
        />
      );
    }
    render(<Editor />);
    return save;
  }

  const waitPastTheDelay = () => act(() => vi.advanceTimersByTimeAsync(2000));

  it('saves nothing for a half-typed date and the finished date once it is typed', async () => {
    vi.useFakeTimers();
    const save = renderAutosaving();
    run([{ type: '20.12.20' }]);
    await waitPastTheDelay();
    expect(save).not.toHaveBeenCalled();
    run([{ type: '26' }]);
    await waitPastTheDelay();
    expect(save.mock.calls).toEqual([['2026-12-20']]);
  });

  it('keeps the saved date when the text is taken apart and left unfinished', async () => {
    vi.useFakeTimers();
    const save = renderAutosaving();
    run([{ type: '20.12.2026' }]);
    await waitPastTheDelay();
    run([{ back: 10 }, { type: '12.1' }, 'blur']);
    await waitPastTheDelay();
    expect(save.mock.calls).toEqual([['2026-12-20']]);
    expect(alertText()).toBe(`${FORMAT_HINT}Datoen er ikke ændret – den er stadig 20.12.2026.`);
  });
});
