// Where an editor tells whether its changes are stored. Every state but the
// resting one is announced to screen readers.

import { Check, CloudOff, LoaderCircle } from 'lucide-react';
import type { AutosaveStatus } from '../shell/autosave';

/** The status of a page with several autosaves: an error wins, then work in progress, then a finished save. */
export function combineSaveStatus(...statuses: AutosaveStatus[]): AutosaveStatus {
  if (statuses.includes('error')) return 'error';
  if (statuses.includes('pending') || statuses.includes('saving')) return 'saving';
  if (statuses.includes('saved')) return 'saved';
  return 'idle';
}

/**
 * `failure` is why a save failed when the failure said so in Danish (a note
 * too large to store): it is shown in place of the retry notice, since that
 * save is not retried.
 */
export function SaveStatus({ status, failure = null }: { status: AutosaveStatus; failure?: string | null }) {
  if (status === 'idle') {
    return (
      <span className="save-status save-status-idle">
        <Check size={15} aria-hidden />
        Gemt lokalt
      </span>
    );
  }
  if (status === 'saved') {
    return (
      <span className="save-status save-status-saved" role="status">
        <Check size={15} strokeWidth={3.25} aria-hidden />
        Gemt lokalt
      </span>
    );
  }
  if (status === 'error' && failure) {
    return (
      <span className="save-status save-status-error" role="alert">
        <CloudOff size={15} aria-hidden />
        {failure}
      </span>
    );
  }
  if (status === 'error') {
    return (
      <span className="save-status save-status-error" role="status">
        <CloudOff size={15} aria-hidden />
        Kunne ikke gemme — prøver igen
      </span>
    );
  }
  return (
    <span className="save-status save-status-saving" role="status">
      <LoaderCircle size={15} className="animate-spin" aria-hidden />
      Gemmer…
    </span>
  );
}
