// @vitest-environment jsdom
// useAction: the ok toast on success, the error toast with the failure's own
// message or the general text, and a wrapped function that never rejects.
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ToastProvider } from './toast';
import { useAction, type RunAction } from './useAction';

afterEach(cleanup);

function withAction(): RunAction {
  let run: RunAction | null = null;
  function Grab() {
    run = useAction();
    return null;
  }
  render(
    <ToastProvider>
      <Grab />
    </ToastProvider>,
  );
  return run!;
}

describe('useAction', () => {
  it('passes the arguments and shows the success text', async () => {
    const action = withAction();
    const operation = vi.fn(async (a: number, b: number) => a + b);
    let result: number | undefined;
    await act(async () => {
      result = await action(operation, 'Gemt')(2, 3);
    });
    expect(result).toBe(5);
    expect(screen.getByText('Gemt')).toBeTruthy();
  });

  it.each([
    ['an error object', new Error('Navnet er for langt'), 'Navnet er for langt'],
    ['a plain text from the host', 'database is locked', 'Noget gik galt'],
  ])('shows %s as an error toast and resolves', async (_name, failure, text) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const action = withAction();
    await act(async () => {
      await expect(action(() => Promise.reject(failure), 'Gemt')()).resolves.toBeUndefined();
    });
    expect(screen.getByText(text).closest('.toast-error')).toBeTruthy();
    expect(screen.queryByText('Gemt')).toBeNull();
  });
});
