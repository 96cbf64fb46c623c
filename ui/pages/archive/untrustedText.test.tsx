// @vitest-environment jsdom
// Text that comes from outside (file names, read-out text, note sentences,
// term names) reaches the archive and the glossary as text, never as markup.
import { cleanup, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it } from 'vitest';
import { createNote, saveNoteContent } from '../../data/notes';
import { createTerm } from '../../data/terms';
import { useTestDatabase } from '../../data/testing';
import { makeTree } from '../../data/testTree';
import { DialogProvider } from '../../shell/kit/dialogs';
import { ToastProvider } from '../../shell/kit/toast';
import GlossaryPage from '../terms/GlossaryPage';
import { FilesTab } from './FilesTab';

const db = useTestDatabase();
afterEach(async () => {
  await new Promise((resolve) => setTimeout(resolve, 60));
  cleanup();
});

const MARKUP = '<img src=x onerror="window.hacked=1">';

function show(element: JSX.Element) {
  return render(
    <ToastProvider>
      <DialogProvider>
        <MemoryRouter>{element}</MemoryRouter>
      </DialogProvider>
    </ToastProvider>,
  );
}

describe('untrusted text', () => {
  it('shows a file name as text in the archive', async () => {
    const { subjectId } = await makeTree();
    await db().execute(
      'INSERT INTO attachment (id, owner_type, owner_id, file_name, mime, size, storage_path, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
      ['f1', 'subject', subjectId, `${MARKUP}.pdf`, 'application/pdf', 10, 'f1', '2026-12-01T00:00:00.000Z'],
    );
    const { container } = show(<FilesTab />);
    await screen.findByText(`${MARKUP}.pdf`);
    expect(container.querySelector('img')).toBeNull();
  });

  it('shows a term name and a found sentence as text in the glossary', async () => {
    const { subjectId } = await makeTree();
    await createTerm({ name: `<b>Fed</b>`, definition: MARKUP });
    const note = await createNote(subjectId, null, 'note', 'N');
    await saveNoteContent(note, '', `Metafor: ${MARKUP}`);
    const { container } = show(<GlossaryPage />);
    await screen.findByText('<b>Fed</b>');
    await screen.findByText(`Metafor: ${MARKUP}`);
    expect(container.querySelector('img, b')).toBeNull();
  });
});
