// @vitest-environment jsdom
// The switch: its texts and pressed state either way, a press that leaves
// the focus where it was, and the stored switch read back as on only for "1".

import { act, cleanup, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { CheckToggle } from './CheckToggle';
import { CHECK_KEY, useCheckOn } from './useCheckOn';

afterEach(() => {
  cleanup();
  localStorage.clear();
});

describe('the switch', () => {
  it.each([
    [true, 'Tjek er tændt — klik for at slukke', 'true'],
    [false, 'Tjek er slukket — klik for at tænde', 'false'],
  ])('on = %s reads %s', (on, title, pressed) => {
    render(<CheckToggle on={on} onClick={() => {}} />);
    const button = screen.getByRole('button', { name: 'Tjek teksten for fejl' });
    expect([button.textContent, button.title, button.getAttribute('aria-pressed')]).toEqual(['Tjek', title, pressed]);
  });

  it('does not take the focus on a press', () => {
    render(<CheckToggle on={false} onClick={() => {}} />);
    const pressed = fireEvent.mouseDown(screen.getByRole('button'));
    expect(pressed).toBe(false);
  });
});

describe('the stored switch', () => {
  it.each([
    ['1', true],
    ['0', false],
    ['true', false],
    [null, false],
  ])('%j is on: %s', (stored, on) => {
    if (stored !== null) localStorage.setItem(CHECK_KEY, stored);
    expect(renderHook(() => useCheckOn()).result.current[0]).toBe(on);
  });

  it('writes "1" and "0"', () => {
    const { result } = renderHook(() => useCheckOn());
    act(() => result.current[1](true));
    expect([result.current[0], localStorage.getItem(CHECK_KEY)]).toEqual([true, '1']);
    act(() => result.current[1](false));
    expect([result.current[0], localStorage.getItem(CHECK_KEY)]).toEqual([false, '0']);
  });
});
