// @vitest-environment jsdom
// The event dialog on a real database: an edit keeps a link that is no longer
// offered; a new event takes the chosen assignment's subject; choices that
// could not be read say why.
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setActiveYear } from '../../data/activeContext';
import { createAssignment, updateAssignment } from '../../data/assignments';
import { createPlanEvent, getPlanEvent, listAgenda, type PlanEventRow } from '../../data/planEvents';
import { createSubject } from '../../data/subjects';
import { damageTableForTesting, useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { createYear } from '../../data/years';
import { ActiveContextProvider } from '../../shell/ActiveContext';
import { DialogProvider } from '../../shell/kit/dialogs';
import { ToastProvider } from '../../shell/kit/toast';
import { PlanEventDialog } from './PlanEventDialog';

useTestDatabase();
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
});

function show(event: PlanEventRow | null, date = '2026-12-03') {
  render(
    <ToastProvider>
      <DialogProvider>
        <ActiveContextProvider>
          <MemoryRouter>
            <PlanEventDialog event={event} date={date} onClose={() => undefined} />
          </MemoryRouter>
        </ActiveContextProvider>
      </DialogProvider>
    </ToastProvider>,
  );
}

describe('PlanEventDialog', () => {
  it('keeps the link to an assignment of another year when the title is edited', async () => {
    const { educationId, yearId } = await makeTree();
    const lastYear = await createYear(educationId, '2.g');
    const oldSubject = await createSubject(lastYear, 'Fysik', 'mint', 'atom');
    const old = await createAssignment({ subjectId: oldSubject, title: 'Rapport' });
    await updateAssignment(old, { status: 'done' });
    await setActiveYear(yearId);
    const id = await createPlanEvent({ educationId, subjectId: oldSubject, assignmentId: old, kind: 'exam', title: 'Forsvar', date: '2026-12-03' });

    show(await getPlanEvent(id));
    await screen.findByRole('option', { name: 'Rapport' });
    await screen.findByRole('option', { name: 'Fysik · 2.g' });
    // The select shows the stored link, not "Ingen opgave" over a link kept out of sight.
    expect((screen.getByRole('combobox', { name: 'Opgave' }) as HTMLSelectElement).value).toBe(old);
    expect((screen.getByRole('combobox', { name: 'Fag' }) as HTMLSelectElement).value).toBe(oldSubject);
    fireEvent.change(screen.getByRole('textbox', { name: /^Titel/ }), { target: { value: 'Mundtligt forsvar' } });
    fireEvent.click(screen.getByRole('button', { name: 'Gem' }));
    await screen.findByText('Gemt');
    expect(await getPlanEvent(id)).toMatchObject({ title: 'Mundtligt forsvar', subject_id: oldSubject, assignment_id: old });
  });

  it('chooses the assignment’s subject for a new event without one', async () => {
    const { educationId, yearId, subjectId } = await makeTree();
    const essay = await createAssignment({ subjectId, title: 'Essay' });
    await setActiveYear(yearId);
    show(null);
    const assignment = await screen.findByRole('combobox', { name: 'Opgave' });
    await screen.findByRole('option', { name: 'Essay' });
    fireEvent.change(assignment, { target: { value: essay } });
    expect((screen.getByRole('combobox', { name: 'Fag' }) as HTMLSelectElement).value).toBe(subjectId);
    fireEvent.change(screen.getByRole('textbox', { name: /^Titel/ }), { target: { value: 'Skrivedag' } });
    fireEvent.click(screen.getByRole('button', { name: 'Tilføj' }));
    await screen.findByText('Tilføjet til kalenderen');
    await waitFor(async () =>
      expect(await listAgenda(educationId, '2026-12-03', '2026-12-03')).toMatchObject([
        { title: 'Skrivedag', kind: 'exam', subject_id: subjectId, assignment_id: essay },
      ]),
    );
  });

  it('says why the subjects and assignments are missing, and reads them again on "Prøv igen"', async () => {
    const { yearId, subjectId } = await makeTree();
    await createAssignment({ subjectId, title: 'Essay' });
    await setActiveYear(yearId);
    const repair = await damageTableForTesting('assignment');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    show(null);
    const alert = await screen.findByRole('alert');
    expect(within(alert).getByText('Fag og opgaver kunne ikke indlæses')).toBeTruthy();
    expect(alert.textContent).toContain('Databasefilen er beskadiget');
    repair();
    fireEvent.click(within(alert).getByRole('button', { name: 'Prøv igen' }));
    await screen.findByRole('option', { name: 'Essay' });
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
