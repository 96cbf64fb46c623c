// @vitest-environment jsdom
// The move dialog on a real database: subjects or folders that could not be
// read say why instead of offering only the subject's front page, and are
// read again.
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createFolder } from '../data/folders';
import { damageTableForTesting, useTestDatabase } from '../data/testing';
import { makeTree } from '../data/testTree';
import { MoveDialog } from './FolderPicker';

useTestDatabase();
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
});

describe.each([
  { damaged: 'subject', title: 'Fagene kunne ikke indlæses', whole: 'Dansk — Gymnasium · 1.g' },
  { damaged: 'folder', title: 'Fagets mapper kunne ikke indlæses', whole: 'Kapitel 1' },
])('MoveDialog with a damaged $damaged table', ({ damaged, title, whole }) => {
  it('says why, and reads again on "Prøv igen"', async () => {
    const { subjectId } = await makeTree();
    await createFolder(subjectId, null, 'Kapitel 1');
    const repair = await damageTableForTesting(damaged);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <MoveDialog title="Flyt note" initialSubjectId={subjectId} initialFolderId={null} onClose={() => undefined} onMove={() => undefined} />,
    );
    const alert = await screen.findByRole('alert');
    expect(within(alert).getByText(title)).toBeTruthy();
    expect(alert.textContent).toContain('Databasefilen er beskadiget');
    repair();
    fireEvent.click(within(alert).getByRole('button', { name: 'Prøv igen' }));
    expect(await screen.findByRole('option', { name: whole })).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
