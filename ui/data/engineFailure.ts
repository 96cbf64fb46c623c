// The in-page engine's errors as the host's codes. sql.js reports an error by
// SQLite's own message only, never by its result code; SQLite words each
// result code and constraint kind one fixed way, so the message names the
// same kind the desktop host reads from the code (src/db/connection.cpp,
// sql_failure). The message stays as the detail.

import type { FailureCode } from '../shell/ipc/failureCodes';
import { CodedFailure } from './failures';

// Constraint kinds first, so a constraint is named before the general one.
const ENGINE_MESSAGES: ReadonlyArray<readonly [RegExp, FailureCode]> = [
  [/^NOT NULL constraint failed/, 'db-not-null'],
  [/^(UNIQUE|PRIMARY KEY) constraint failed/, 'db-unique'],
  [/^FOREIGN KEY constraint failed/, 'db-foreign-key'],
  [/^CHECK constraint failed/, 'db-check'],
  [/constraint failed/, 'db-constraint'],
  [/^(database disk image is malformed|malformed database schema)/, 'db-corrupt'],
  [/^file is not a database/, 'db-not-a-database'],
  [/^database (table |schema )?is locked/, 'db-busy'],
  [/readonly database/, 'db-read-only'],
  [/^database or disk is full/, 'db-full'],
  [/^disk I\/O error/, 'db-io'],
  [/^unable to open database file/, 'db-cannot-open'],
  [/^string or blob too big/, 'db-too-big'],
];

/** The engine's error with its code; a value that is no engine error comes back as it was. */
export function engineFailure(error: unknown): unknown {
  if (!(error instanceof Error) || error instanceof CodedFailure || error.name !== 'Error') return error;
  const code = ENGINE_MESSAGES.find(([message]) => message.test(error.message))?.[1] ?? 'db-error';
  return new CodedFailure({ code, detail: error.message });
}
