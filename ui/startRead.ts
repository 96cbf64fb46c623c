// What the first screen needs from the database, started by the entry before
// the interface's code has even loaded, so the opening's rounds overlap its
// loading: the opened database, then the active pair and, on the home page,
// its data, so the first frame drawn is the finished page.

import { getActiveContext, type ActiveContext } from './data/activeContext';
import { changeCount } from './data/changes';
import { getDriver } from './data/driver';
import { prefetchHome } from './pages/homeData';

const isHomeAddress = () => ['', '#', '#/'].includes(window.location.hash);

/** The active pair read ahead, and the change count its read began at, so a write before the provider listens is not lost. */
export interface ReadAhead {
  context: ActiveContext | undefined;
  asOf: number;
}

/**
 * A failure here is no failed start: the provider and the page read again
 * and show their own errors.
 */
async function readAhead(): Promise<ReadAhead> {
  const asOf = changeCount();
  try {
    const context = await getActiveContext();
    if (isHomeAddress()) await prefetchHome({ educationId: context.education?.id ?? null, yearId: context.year?.id ?? null });
    return { context, asOf };
  } catch (error) {
    console.error(error);
    return { context: undefined, asOf };
  }
}

let started: Promise<ReadAhead> | null = null;

/**
 * The one start-up read: the first call starts it, later calls answer the
 * same promise. Rejects only when the database could not be opened.
 */
export function startRead(): Promise<ReadAhead> {
  started ??= getDriver().then(readAhead);
  return started;
}
