// @vitest-environment jsdom
// The assignment list and the new-assignment form on a real database.
// Groups: the side card's sum and the list agree (an archived subject's
// assignments are in neither); a subject of another year is not chosen; the
// form's start for an archived subject, its file limit, files dropped from
// another program through the host, a file that cannot be stored named with
// its reason, and a structure left behind when the kind
// changes.
import 'fake-indexeddb/auto';
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { Route } from 'react-router-dom';
import { describe, expect, it, vi } from 'vitest';
import { setActiveYear } from '../../data/activeContext';
import { listAttachments } from '../../data/attachments';
import { createAssignment, getAssignment, updateAssignment } from '../../data/assignments';
import { getNote } from '../../data/notes';
import { createSubject, setSubjectArchived } from '../../data/subjects';
import { useTestDatabase } from '../../data/testing';
import { usePreviewAttachmentStore } from '../../data/testAttachments';
import { makeTree } from '../../data/testTree';
import { createYear } from '../../data/years';
import { deliverHostDrop } from '../../shell/hostFileDrops';
import { address, cleanUpPagesAfterEach, renderRoutes } from '../pageTesting';
import AssignmentsPage from './AssignmentsPage';
import NewAssignmentPage from './NewAssignmentPage';

useTestDatabase();
usePreviewAttachmentStore();
cleanUpPagesAfterEach();

function openAt(path: string) {
  renderRoutes(
    <>
      <Route path="/assignments" element={<AssignmentsPage />} />
      <Route path="/assignments/new" element={<NewAssignmentPage />} />
    </>,
    { entries: ['/', path], activeContext: true },
  );
}

async function sideEntries() {
  const card = (await screen.findByText('Dine fag')).parentElement!;
  return within(card)
    .getAllByRole('button')
    .map((button) => [button.textContent, button.getAttribute('aria-pressed')]);
}

describe('the assignment list', () => {
  it('leaves an archived subject\'s assignments out of the list as out of the sum', async () => {
    const { subjectId, yearId } = await makeTree('Gymnasium', '1.g', 'Dansk');
    const old = await createSubject(yearId, 'Oldfag', 'mint', 'book');
    await createAssignment({ subjectId, title: 'Synopsis' });
    await createAssignment({ subjectId: old, title: 'Gammel opgave' });
    const done = await createAssignment({ subjectId, title: 'Afleveret før' });
    await updateAssignment(done, { status: 'done' });
    await setSubjectArchived(old, true);
    openAt('/assignments');
    await screen.findByText('Synopsis');
    expect(await sideEntries()).toEqual([['Alle fag1', 'true'], ['Dansk1', 'false']]);
    expect(screen.queryByText('Gammel opgave')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Afleverede' }));
    await screen.findByText('Afleveret før');
    expect((await sideEntries())[0]).toEqual(['Alle fag1', 'true']);
  });

  it('treats a subject of another year as none chosen', async () => {
    const { subjectId, educationId, yearId } = await makeTree('Gymnasium', '1.g', 'Dansk');
    const otherYear = await createYear(educationId, '0.g');
    await setActiveYear(yearId);
    const elsewhere = await createSubject(otherYear, 'Tysk', 'mint', 'book');
    await createAssignment({ subjectId, title: 'Synopsis' });
    openAt(`/assignments?subject=${elsewhere}`);
    await screen.findByText('Synopsis');
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Opgaver');
    expect((await sideEntries())[0]).toEqual(['Alle fag1', 'true']);
    fireEvent.click(screen.getByRole('button', { name: /^Dansk/ }));
    await waitFor(() => expect(address()).toBe(`/assignments?subject=${subjectId}`));
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Opgaver i Dansk');
  });
});

describe('the new-assignment form', () => {
  const selected = (label: RegExp) => (screen.getByLabelText(label) as HTMLSelectElement).selectedOptions[0]?.textContent;

  it('starts at the active year\'s first subject when asked for an archived one', async () => {
    const { yearId } = await makeTree('Gymnasium', '1.g', 'Dansk');
    const archived = await createSubject(yearId, 'Arkæologi', 'mint', 'book');
    await setSubjectArchived(archived, true);
    openAt(`/assignments/new?subject=${archived}`);
    await screen.findByLabelText(/^4\. Titel/);
    expect([selected(/^1\. Uddannelse/), selected(/^2\. Skoleår/), selected(/^3\. Fag/)]).toEqual(['Gymnasium', '1.g', 'Dansk']);
  });

  it('refuses a file over 50 MB with one message and keeps the others as chips', async () => {
    await makeTree();
    openAt('/assignments/new');
    await screen.findByLabelText(/^4\. Titel/);
    const big = new File(['x'], 'film.mp4');
    Object.defineProperty(big, 'size', { value: 60 * 1024 * 1024 });
    const files = [new File(['a'], 'a.pdf'), big, new File(['b'], 'b.png')];
    fireEvent.change(screen.getByTestId('assignment-files'), { target: { files } });
    expect(await screen.findAllByText('Filer over 50 MB kan ikke vedhæftes')).toHaveLength(1);
    expect(screen.getAllByRole('button', { name: /^Fjern / }).map((button) => button.getAttribute('aria-label'))).toEqual([
      'Fjern a.pdf',
      'Fjern b.png',
    ]);
  });

  it('takes files another program dropped through the host as chips, and leaves a drop of folders alone', async () => {
    await makeTree();
    openAt('/assignments/new');
    await screen.findByLabelText(/^4\. Titel/);
    const area = screen.getByText('Papirer til opgaven').parentElement!;
    document.elementFromPoint = () => area;
    const chosen = (path: string) => ({ path, name: path.slice(path.lastIndexOf('/') + 1) });
    expect(deliverHostDrop({ files: [chosen('/home/elev/Noter om æbler.pdf'), chosen('/home/elev/Tavle.png')], folders: [], x: 1, y: 1 })).toBe(true);
    expect(deliverHostDrop({ files: [], folders: ['/home/elev/Skole'], x: 1, y: 1 })).toBe(false);
    const chips = await screen.findAllByRole('button', { name: /^Fjern / });
    expect(chips.map((button) => button.getAttribute('aria-label'))).toEqual(['Fjern Noter om æbler.pdf', 'Fjern Tavle.png']);
  });

  it('stores the files it can, names the one it cannot with its reason, and opens the assignment', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await makeTree();
    openAt('/assignments/new');
    fireEvent.change(await screen.findByLabelText(/^4\. Titel/), { target: { value: 'Synopsis' } });
    const pdf = new File(['a'], 'a.pdf', { type: 'application/pdf' });
    // jsdom's File cannot hand out its bytes; the browser's can.
    Object.defineProperty(pdf, 'arrayBuffer', { value: async () => new Uint8Array([97]).buffer });
    const files = [pdf, new File(['b'], 'Tavle.heic', { type: 'image/heic' })];
    fireEvent.change(screen.getByTestId('assignment-files'), { target: { files } });
    fireEvent.click(screen.getByRole('button', { name: 'Start opgave' }));
    await screen.findByText(/^Kunne ikke vedhæfte “Tavle\.heic”: Billedet kunne ikke læses her/);
    await waitFor(() => expect(address()).toMatch(/^\/assignments\/[0-9a-f-]{36}$/));
    const stored = await listAttachments('assignment', address()!.split('/').pop()!);
    expect(stored.map((row) => row.file_name)).toEqual(['a.pdf']);
  });

  it('uses no structure once the kind is switched away from text, and opens the new assignment in its place', async () => {
    await makeTree();
    openAt('/assignments/new');
    fireEvent.change(await screen.findByLabelText(/^4\. Titel/), { target: { value: '  Data  ' } });
    fireEvent.change(screen.getByLabelText(/^Startstruktur/), { target: { value: 'rapport' } });
    fireEvent.click(screen.getByRole('radio', { name: 'Regneark' }));
    expect(screen.queryByLabelText(/^Startstruktur/)).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Start opgave' }));
    await waitFor(() => expect(address()).toMatch(/^\/assignments\/[0-9a-f-]{36}$/));
    const assignment = (await getAssignment(address()!.split('/').pop()!))!;
    const main = (await getNote(assignment.main_note_id!))!;
    expect([assignment.title, main.kind, main.content_json]).toEqual(['Data', 'sheet', '']);
  });
});
