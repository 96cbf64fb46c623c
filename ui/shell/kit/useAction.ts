import { useCallback } from 'react';
import { useToast } from './toast';

/** The Danish text a failure is shown with: its own message, or a general one. */
export function failureText(error: unknown): string {
  return error instanceof Error && error.message ? error.message : 'Noget gik galt';
}

export type RunAction = <A extends unknown[], R>(
  operation: (...args: A) => Promise<R> | R,
  successText?: string,
) => (...args: A) => Promise<R | undefined>;

/**
 * Wraps a write so pages can call it from event handlers: success shows the
 * optional ok toast, failure is logged and shown as an error toast. The
 * wrapped function never rejects; it resolves with undefined on failure.
 */
export function useAction(): RunAction {
  const toast = useToast();
  return useCallback<RunAction>(
    (operation, successText) =>
      async (...args) => {
        try {
          const result = await operation(...args);
          if (successText) toast(successText);
          return result;
        } catch (error) {
          console.error(error);
          toast(failureText(error), 'error');
          return undefined;
        }
      },
    [toast],
  );
}
