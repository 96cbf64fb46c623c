// Waiting in the window for a toast, among all those shown since the page ran
// RECORD_TOASTS, so that a toast gone again by the time we look still counts.
import { waitFor } from '../poll.mjs';
import { SHOWN_TOASTS } from '../shownToasts.mjs';

/**
 * The first toast shown that holds any of `texts` (the one awaited, and the
 * failures that would come instead, so a failure is reported at once rather
 * than at the timeout).
 */
export function toastHolding(app, texts, { what = 'the toast', timeout = 30000 } = {}) {
  return waitFor(
    () => app.execute(`return (${SHOWN_TOASTS}).find((t) => arguments[0].some((text) => t.includes(text))) ?? null;`, texts),
    { what, timeout },
  );
}
