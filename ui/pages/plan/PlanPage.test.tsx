// @vitest-environment jsdom
// The plan page on a real database: choosing a day keeps the calendar in
// place (the clicked cell stays the same element, so a double click reaches
// it) and shows that day's items beside it.
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it } from 'vitest';
import { setActiveYear } from '../../data/activeContext';
import { createPlanEvent } from '../../data/planEvents';
import { useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { ActiveContextProvider } from '../../shell/ActiveContext';
import { addDays, longDateLabel, todayIso } from '../../shell/dates';
import { DialogProvider } from '../../shell/kit/dialogs';
import { ToastProvider } from '../../shell/kit/toast';
import PlanPage from './PlanPage';

useTestDatabase();
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
});

describe('PlanPage', () => {
  it('keeps the calendar while another day is chosen and lists that day', async () => {
    const { educationId, yearId } = await makeTree();
    await setActiveYear(yearId);
    const today = todayIso();
    // A day in the shown month, so its cell is in the grid.
    const other = today.slice(8) === '01' ? addDays(today, 1) : addDays(today, -1);
    await createPlanEvent({ educationId, kind: 'exam', title: 'Mundtlig dansk', date: other });
    render(
      <ToastProvider>
        <DialogProvider>
          <ActiveContextProvider>
            <MemoryRouter>
              <PlanPage />
            </MemoryRouter>
          </ActiveContextProvider>
        </DialogProvider>
      </ToastProvider>,
    );
    const grid = await screen.findByRole('grid');
    const cell = within(grid).getByRole('gridcell', { name: `${longDateLabel(other)}, 1 i kalenderen` });
    await act(async () => {
      fireEvent.click(cell);
    });
    expect(screen.getByRole('grid')).toBe(grid);
    expect(cell.isConnected).toBe(true);
    await waitFor(() => expect(cell.getAttribute('aria-selected')).toBe('true'));
    const day = (await screen.findByRole('heading', { name: longDateLabel(other) })).closest('section')!;
    await within(day).findByText('Mundtlig dansk');
  });
});
