// @vitest-environment jsdom
// Modal: first focus (including a body that arrives late), Escape kept from
// the page and answered by the newest onClose, nested modals, backdrop press,
// and focus given back on close.
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useEffect, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Modal } from './Modal';

afterEach(cleanup);

function LateBody() {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setReady(true), 50);
    return () => clearTimeout(timer);
  }, []);
  return ready ? <input aria-label="Navn" /> : <p>Indlæser…</p>;
}

describe('Modal focus', () => {
  it('focuses a field that appears after opening', async () => {
    render(
      <Modal open onClose={() => {}} title="Nyt fag">
        <LateBody />
      </Modal>,
    );
    await waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText('Navn')));
  });

  it('prefers data-autofocus and gives the focus back on close', async () => {
    function Page() {
      const [open, setOpen] = useState(false);
      return (
        <>
          <button onClick={() => setOpen(true)}>Åbn</button>
          <Modal open={open} onClose={() => setOpen(false)} title="Titel">
            <input aria-label="Første" />
            <input aria-label="Anden" data-autofocus />
          </Modal>
        </>
      );
    }
    render(<Page />);
    const opener = screen.getByText('Åbn');
    opener.focus();
    fireEvent.click(opener);
    await waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText('Anden')));
    fireEvent.click(screen.getByRole('button', { name: 'Luk' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(opener);
  });
});

describe('Modal closing', () => {
  it('keeps Escape from the page and calls the newest onClose', () => {
    const pageKeys = vi.fn();
    const first = vi.fn();
    const second = vi.fn();
    const { rerender } = render(
      <div onKeyDown={pageKeys}>
        <input aria-label="Side" />
        <Modal open onClose={first} title="Titel" />
      </div>,
    );
    rerender(
      <div onKeyDown={pageKeys}>
        <input aria-label="Side" />
        <Modal open onClose={second} title="Titel" />
      </div>,
    );
    fireEvent.keyDown(screen.getByLabelText('Side'), { key: 'Escape' });
    expect(pageKeys).not.toHaveBeenCalled();
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledTimes(1);
  });

  it('Escape closes a modal opened above another, and the one beneath', () => {
    const outer = vi.fn();
    const inner = vi.fn();
    render(
      <>
        <Modal open onClose={outer} title="Begivenhed" />
        <Modal open onClose={inner} title="Slet?" />
      </>,
    );
    act(() => {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    });
    expect(inner).toHaveBeenCalledTimes(1);
    expect(outer).toHaveBeenCalledTimes(1);
  });

  it('closes on a press on the backdrop, not inside the card', () => {
    const onClose = vi.fn();
    render(
      <Modal open onClose={onClose} title="Titel">
        <p>Indhold</p>
      </Modal>,
    );
    fireEvent.mouseDown(screen.getByText('Indhold'));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(screen.getByRole('dialog').parentElement!);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('draws nothing while closed', () => {
    render(<Modal open={false} onClose={() => {}} title="Titel" />);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
