import { useCallback } from 'react';
import { errorText, ownErrorText } from './errorText';
import { useToast } from './toast';

export type RunAction = <A extends unknown[], R>(
  operation: (...args: A) => Promise<R> | R,
  successText?: string,
  failureText?: string,
) => (...args: A) => Promise<R | undefined>;

/**
 * Wraps a write so pages can call it from event handlers: success shows the
 * optional ok toast, failure is logged as it came and shown as an error
 * toast in the student's words (errorText; with `failureText`, that text
 * stands for a failure that has no words of its own). The
 * wrapped function never rejects; it resolves with undefined on failure.
 */
export function useAction(): RunAction {
  const toast = useToast();
  return useCallback<RunAction>(
    (operation, successText, failureText) =>
      async (...args) => {
        try {
          const result = await operation(...args);
          if (successText) toast(successText);
          return result;
        } catch (error) {
          console.error(error);
          toast(failureText ? (ownErrorText(error) ?? failureText) : errorText(error), 'error');
          return undefined;
        }
      },
    [toast],
  );
}
