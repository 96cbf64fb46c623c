// What the first screen needs from the database, started by the entry before
// the interface's code has even loaded, so the opening's rounds overlap its
// loading: the opened database, then the active pair and, on the home page,
// its data, so the first frame drawn is the finished page.

import { getActiveContext, type ActiveContext } from './data/activeContext';
import { getDriver } from './data/driver';
import { prefetchHome } from './pages/homeData';

const isHomeAddress = () => ['', '#', '#/'].includes(window.location.hash);

/**
 * A failure here is no failed start: the provider and the page read again
 * and show their own errors.
 */
async function readAhead(): Promise<ActiveContext | undefined> {
  try {
    const context = await getActiveContext();
    if (isHomeAddress()) await prefetchHome({ educationId: context.education?.id ?? null, yearId: context.year?.id ?? null });
    return context;
  } catch (error) {
    console.error(error);
    return undefined;
  }
}

let started: Promise<ActiveContext | undefined> | null = null;

/**
 * The one start-up read: the first call starts it, later calls answer the
 * same promise. Rejects only when the database could not be opened.
 */
export function startRead(): Promise<ActiveContext | undefined> {
  started ??= getDriver().then(readAhead);
  return started;
}
