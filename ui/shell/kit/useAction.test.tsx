// @vitest-environment jsdom
// useAction: the ok toast on success, the error toast in the student's words
// for each shape of failure with the raw failure in the console, and a
// wrapped function that never rejects; a failure text of the caller stands
// for a failure with no words of its own.
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CodedFailure, UserFacingError } from '../../data/failures';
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
    ['a refusal of our own', new UserFacingError('Navnet er for langt'), 'Navnet er for langt'],
    [
      "the host's SQLite failure",
      { code: 'db-not-null', detail: '(code: 1299) NOT NULL constraint failed: education.name' },
      'Et felt, der skal udfyldes, var tomt, så ændringen blev ikke gemt.',
    ],
    [
      "the host's system failure",
      { code: 'other-drive', detail: 'cannot rename a to b: Invalid cross-device link' },
      'Filen kunne ikke flyttes, fordi den skulle over på et andet drev. Vælg en mappe på samme drev, og prøv igen.',
    ],
    [
      'an engine error in the preview',
      new CodedFailure({ code: 'db-foreign-key', detail: 'FOREIGN KEY constraint failed' }),
      'Ændringen hænger sammen med noget, der ikke findes (længere), så den blev ikke gemt.',
    ],
    ['a programming fault', new TypeError('x is undefined'), 'Noget gik galt'],
  ])('shows %s as an error toast and resolves', async (_name, failure, text) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const action = withAction();
    await act(async () => {
      await expect(action(() => Promise.reject(failure), 'Gemt')()).resolves.toBeUndefined();
    });
    expect(screen.getByText(text).closest('.toast-error')).toBeTruthy();
    expect(screen.queryByText('Gemt')).toBeNull();
    expect(log).toHaveBeenCalledWith(failure);
  });

  it.each([
    ['a failure with no words of its own', new TypeError('x is undefined'), 'Kunne ikke eksportere'],
    ['a failure with its own words', new UserFacingError('Navnet er for langt'), 'Navnet er for langt'],
  ])('with a failure text, shows %s as "%s"', async (_name, failure, text) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const action = withAction();
    await act(async () => {
      await action(() => Promise.reject(failure), undefined, 'Kunne ikke eksportere')();
    });
    expect(screen.getByText(text).closest('.toast-error')).toBeTruthy();
  });
});
