// @vitest-environment jsdom
// The source dialog and the citation picker on a real library. Groups: a new
// source (its defaults, the live preview, linked to the assignment); an
// edited source whose kind is not listed keeps it; the picker's filter and
// order, and a new source made from it chosen at once.
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { createAssignment } from '../../../data/assignments';
import { createSource, linkSourceToAssignment, listAssignmentSources, listSources, type SourceRow } from '../../../data/sources';
import { useTestDatabase } from '../../../data/testing';
import { makeTree } from '../../../data/testTree';
import { todayIso } from '../../../shell/dates';
import { ToastProvider } from '../../../shell/kit/toast';
import { CitationPicker, pickerList } from './CitationPicker';
import { SourceDialog } from './SourceDialog';

useTestDatabase();
afterEach(cleanup);

const field = (label: RegExp) => screen.getByLabelText(label) as HTMLInputElement;

describe('SourceDialog', () => {
  it('makes a web source dated today, shows it as it will read, and links it to the assignment', async () => {
    const { subjectId } = await makeTree();
    const assignmentId = await createAssignment({ subjectId, title: 'Opgave' });
    const saved = vi.fn();
    render(
      <ToastProvider>
        <SourceDialog assignmentId={assignmentId} onSaved={saved} onClose={() => {}} />
      </ToastProvider>,
    );
    const add = screen.getByRole('button', { name: 'Tilføj kilde' }) as HTMLButtonElement;
    expect(add.disabled).toBe(true);
    expect((screen.getByLabelText(/^Type/) as HTMLSelectElement).value).toBe('web');
    fireEvent.change(field(/^Titel/), { target: { value: 'Klima i Danmark' } });
    fireEvent.change(field(/^Link \(URL\)/), { target: { value: 'https://eksempel.dk/klima' } });
    const preview = screen.getByLabelText('Sådan ser den ud (APA)');
    const [y, , d] = todayIso().split('-');
    expect(preview.querySelector('.reference-entry')!.textContent).toMatch(
      new RegExp(`^Klima i Danmark\\. \\(u\\.å\\.\\)\\. Hentet ${Number(d)}\\. \\w+ ${y} fra https://eksempel\\.dk/klima$`),
    );
    expect(preview.textContent).toContain('I teksten: (“Klima i Danmark”, u.å.)');
    fireEvent.click(add);
    await waitFor(() => expect(saved).toHaveBeenCalledTimes(1));
    const [linked] = await listAssignmentSources(assignmentId);
    expect([linked.id, linked.kind, linked.accessed]).toEqual([saved.mock.calls[0][0], 'web', todayIso()]);
  });

  it('keeps a kind the selector does not list when another field is changed', async () => {
    const id = await createSource({ kind: '', title: 'Gammel', year: '1999' });
    const [source] = await listSources();
    render(
      <ToastProvider>
        <SourceDialog source={source} onSaved={() => {}} onClose={() => {}} />
      </ToastProvider>,
    );
    expect((screen.getByLabelText(/^Type/) as HTMLSelectElement).value).toBe('');
    fireEvent.change(field(/^År/), { target: { value: '2000' } });
    fireEvent.click(screen.getByRole('button', { name: 'Gem' }));
    await waitFor(async () => expect((await listSources())[0].year).toBe('2000'));
    const [after] = await listSources();
    expect([after.id, after.kind]).toEqual([id, '']);
  });
});

describe('CitationPicker', () => {
  const row = (id: string, fields: Partial<SourceRow>) => ({ id, title: '', authors: '', year: '', container: '', ...fields }) as SourceRow;

  it('filters on title, authors, year and container, the assignment\'s sources first', () => {
    const library = {
      sources: [
        row('1', { title: 'Sprog' }),
        row('2', { authors: 'Sprogø, Ib' }),
        row('3', { container: 'SPROGFORUM' }),
        row('4', { year: '2020', title: 'Andet' }),
      ],
      inAssignment: new Set(['3']),
    };
    expect(pickerList(library, '  sprog ').map((s) => s.id)).toEqual(['3', '1', '2']);
    expect(pickerList(library, '2020').map((s) => s.id)).toEqual(['4']);
    expect(pickerList(library, '').map((s) => s.id)).toEqual(['3', '1', '2', '4']);
  });

  it('inserts the chosen source with the trimmed page, and chooses a source made on the way', async () => {
    const { subjectId } = await makeTree();
    const assignmentId = await createAssignment({ subjectId, title: 'Opgave' });
    const mine = await createSource({ kind: 'book', title: 'Dansk grammatik', authors: 'Hansen, Jens; Larsen, Mette', year: '2020' });
    await linkSourceToAssignment(assignmentId, mine);
    const inserted = vi.fn();
    render(
      <ToastProvider>
        <CitationPicker assignmentId={assignmentId} onInsert={inserted} onClose={() => {}} />
      </ToastProvider>,
    );
    const option = await screen.findByRole('option', { name: /Dansk grammatik/ });
    expect(within(option).getByText('I opgaven')).toBeTruthy();
    fireEvent.click(option);
    fireEvent.change(field(/^Side\(r\)/), { target: { value: ' 12 - 15 ' } });
    expect(screen.getByText('(Hansen & Larsen, 2020, s. 12–15)').tagName).toBe('STRONG');

    fireEvent.click(screen.getByRole('button', { name: 'Ny kilde' }));
    fireEvent.change(field(/^Titel/), { target: { value: 'Ny bog' } });
    fireEvent.click(screen.getByRole('button', { name: 'Tilføj kilde' }));
    const made = await screen.findByRole('option', { name: /Ny bog/ });
    await waitFor(() => expect(made.getAttribute('aria-selected')).toBe('true'));
    fireEvent.click(screen.getByRole('button', { name: 'Indsæt' }));
    expect(inserted).toHaveBeenCalledTimes(1);
    const [source, page] = inserted.mock.calls[0];
    expect([source.title, page]).toEqual(['Ny bog', '12 - 15']);
  });
});
