// The codes a host command fails with, as the page receives them: a
// rejection is {code, detail}, the detail for the console only. The preview's
// in-page engine ends in the same codes, so errorText has one switch.
// Must match kFailureCodeNames in src/shell/channel/failure.h (a test compares the lists).

export const FAILURE_CODES = [
  'unavailable',
  'network',
  'not-found',
  'signature',
  'disk',
  'location',
  'failed',
  'disk-full',
  'not-allowed',
  'missing',
  'exists',
  'busy',
  'resources',
  'bad-name',
  'other-drive',
  'drive-unreachable',
  'unsupported',
  'io',
  'system',
  'db-not-null',
  'db-unique',
  'db-foreign-key',
  'db-check',
  'db-constraint',
  'db-corrupt',
  'db-not-a-database',
  'db-busy',
  'db-read-only',
  'db-full',
  'db-io',
  'db-cannot-open',
  'db-too-big',
  'db-not-loaded',
  'db-error',
  'bad-request',
  'refused',
  'unknown-command',
  'too-large',
  'no-answer',
  'unreachable',
  'internal',
  'archive-damaged',
  'snapshot-gone',
  'not-a-backup',
  'backup-unreadable',
  'backup-not-ours',
  'backup-no-database',
  'backup-too-large',
  'backup-damaged',
  'backup-too-new',
  'not-a-database',
  'not-our-database',
  'staged-damaged',
  'staged-unreadable',
  'staged-unusable',
  'not-chosen',
  'cannot-save-here',
  'window-not-ready',
  'no-program',
  'launch-failed',
  'not-a-file',
  'attachment-too-large',
] as const;

export type FailureCode = (typeof FAILURE_CODES)[number];

/** A failure on the wire: its code, and the technical text for the log. */
export interface Failure {
  code: FailureCode;
  detail: string;
}

const KNOWN = new Set<string>(FAILURE_CODES);

/** True for a {code, detail} whose code is one of ours. */
export function isFailure(value: unknown): value is Failure {
  if (typeof value !== 'object' || value === null) return false;
  const code = (value as { code?: unknown }).code;
  return typeof code === 'string' && KNOWN.has(code);
}

/** A failure made on this side of the channel (the preview's engine, an unreachable host). */
export function failure(code: FailureCode, detail: string): Failure {
  return { code, detail };
}
