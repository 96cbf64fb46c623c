// @vitest-environment jsdom
// The save status: the text and announcement of each state, and how a page
// with two autosaves combines them.
import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { AutosaveStatus } from '../shell/autosave';
import { combineSaveStatus, SaveStatus } from './SaveStatus';

afterEach(cleanup);

describe('SaveStatus', () => {
  it.each<[AutosaveStatus, string, string | null]>([
    ['idle', 'Gemt lokalt', null],
    ['saved', 'Gemt lokalt', 'status'],
    ['pending', 'Gemmer…', 'status'],
    ['saving', 'Gemmer…', 'status'],
    ['error', 'Kunne ikke gemme — prøver igen', 'status'],
  ])('%s', (status, text, role) => {
    const { container } = render(<SaveStatus status={status} />);
    const shown = container.firstElementChild!;
    expect(shown.textContent).toBe(text);
    expect(shown.getAttribute('role')).toBe(role);
  });

  it.each<[AutosaveStatus, AutosaveStatus, AutosaveStatus]>([
    ['error', 'saved', 'error'],
    ['saving', 'error', 'error'],
    ['pending', 'saved', 'saving'],
    ['idle', 'saving', 'saving'],
    ['saved', 'idle', 'saved'],
    ['idle', 'idle', 'idle'],
  ])('%s with %s shows %s', (a, b, combined) => {
    expect(combineSaveStatus(a, b)).toBe(combined);
  });
});
