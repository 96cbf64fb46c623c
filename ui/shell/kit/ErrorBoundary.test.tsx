// @vitest-environment jsdom
// Page error boundary: a crashing page shows the message; a new address clears it.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { ErrorBoundary } from './ErrorBoundary';

afterEach(cleanup);

function Crashing(): never {
  throw new Error('Modulet kunne ikke hentes');
}

it('shows the crash text with the message, and the new page after a move', () => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const quiet = (event: ErrorEvent) => event.preventDefault();
  window.addEventListener('error', quiet);
  const { rerender } = render(
    <ErrorBoundary resetKey="/plan">
      <Crashing />
    </ErrorBoundary>,
  );
  expect(screen.getByRole('heading').textContent).toBe('Siden kunne ikke vises');
  expect(screen.getByText('Modulet kunne ikke hentes')).toBeTruthy();
  expect(console.error).toHaveBeenCalledWith('Page crashed', expect.any(Error), expect.anything());

  rerender(
    <ErrorBoundary resetKey="/terms">
      <p>Fagordbog</p>
    </ErrorBoundary>,
  );
  expect(screen.getByText('Fagordbog')).toBeTruthy();
  window.removeEventListener('error', quiet);
});
