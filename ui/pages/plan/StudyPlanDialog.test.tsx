// @vitest-environment jsdom
// The study plan dialog on a real database: exams and due dates that could
// not be read say why instead of an endless spinner, and are read again.
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setActiveYear } from '../../data/activeContext';
import { createPlanEvent } from '../../data/planEvents';
import { damageTableForTesting, useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { ActiveContextProvider } from '../../shell/ActiveContext';
import { addDays, todayIso } from '../../shell/dates';
import { ToastProvider } from '../../shell/kit/toast';
import { StudyPlanDialog } from './StudyPlanDialog';

useTestDatabase();
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
});

describe('StudyPlanDialog', () => {
  it('says why the targets could not be read, and reads them again on "Prøv igen"', async () => {
    const { educationId, yearId } = await makeTree();
    await setActiveYear(yearId);
    await createPlanEvent({ educationId, kind: 'exam', title: 'Mundtlig dansk', date: addDays(todayIso(), 20) });
    const repair = await damageTableForTesting('plan_event');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <ToastProvider>
        <ActiveContextProvider>
          <StudyPlanDialog onClose={() => undefined} />
        </ActiveContextProvider>
      </ToastProvider>,
    );
    const alert = await screen.findByRole('alert');
    expect(within(alert).getByText('Dine eksamener og afleveringer kunne ikke indlæses')).toBeTruthy();
    expect(alert.textContent).toContain('Databasefilen er beskadiget');
    expect(screen.queryByRole('status', { name: 'Indlæser' })).toBeNull();
    repair();
    fireEvent.click(within(alert).getByRole('button', { name: 'Prøv igen' }));
    expect(await screen.findByRole('option', { name: /Mundtlig dansk/ })).toBeTruthy();
  });
});
