// @vitest-environment jsdom
// Confirm and prompt: their answers for every way of closing, a prompt that
// is only blanks, and trimmed answers; useDialogs outside its provider.
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DialogProvider, useDialogs, type Dialogs } from './dialogs';

afterEach(cleanup);

function withDialogs(): Dialogs {
  let dialogs: Dialogs | null = null;
  function Grab() {
    dialogs = useDialogs();
    return null;
  }
  render(
    <DialogProvider>
      <Grab />
    </DialogProvider>,
  );
  return dialogs!;
}

async function ask<T>(start: () => Promise<T>, answer: () => void): Promise<T> {
  let pending!: Promise<T>;
  act(() => {
    pending = start();
  });
  await screen.findByRole('dialog');
  answer();
  return pending;
}

describe('confirm', () => {
  it.each([
    ['the confirm button', () => fireEvent.click(screen.getByRole('button', { name: 'Slet' })), true],
    ['Annullér', () => fireEvent.click(screen.getByRole('button', { name: 'Annullér' })), false],
    ['the close button', () => fireEvent.click(screen.getByRole('button', { name: 'Luk' })), false],
    ['Escape', () => fireEvent.keyDown(window, { key: 'Escape' }), false],
    ['the backdrop', () => fireEvent.mouseDown(screen.getByRole('dialog').parentElement!), false],
  ])('answers through %s', async (_name, answer, expected) => {
    const dialogs = withDialogs();
    const result = await ask(() => dialogs.confirm({ title: 'Slet fag?', confirmLabel: 'Slet', danger: true }), answer);
    expect(result).toBe(expected);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

describe('prompt', () => {
  it('cannot be confirmed while only blanks are typed, and answers trimmed', async () => {
    const dialogs = withDialogs();
    let pending!: Promise<string | null>;
    act(() => {
      pending = dialogs.prompt({ title: 'Nyt skoleår', label: 'Navn på skoleår', confirmLabel: 'Opret skoleår' });
    });
    const input = await screen.findByLabelText('Navn på skoleår');
    const confirm = screen.getByRole('button', { name: 'Opret skoleår' }) as HTMLButtonElement;
    fireEvent.change(input, { target: { value: '   ' } });
    expect(confirm.disabled).toBe(true);
    fireEvent.submit(input.closest('form')!);
    expect(screen.getByRole('dialog')).toBeTruthy();
    fireEvent.change(input, { target: { value: '  2.G  ' } });
    fireEvent.submit(input.closest('form')!);
    await expect(pending).resolves.toBe('2.G');
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });

  it('answers null on Escape', async () => {
    const dialogs = withDialogs();
    const result = await ask(
      () => dialogs.prompt({ title: 'Omdøb', initial: 'Gammelt navn' }),
      () => fireEvent.keyDown(window, { key: 'Escape' }),
    );
    expect(result).toBeNull();
  });
});

it('useDialogs outside its provider throws', () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const quiet = (event: ErrorEvent) => event.preventDefault();
  window.addEventListener('error', quiet);
  function Lonely() {
    useDialogs();
    return null;
  }
  expect(() => render(<Lonely />)).toThrow('useDialogs outside DialogProvider');
  window.removeEventListener('error', quiet);
});
