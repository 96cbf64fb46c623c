// The kinds of failure the data layer hands on: a failure with its code (the
// host's rejection, or the preview engine's error told by the same codes),
// messages of ours written in Danish for the student, and any other value a
// promise was rejected with. The kit's errorText turns all of them into what
// the student reads.

import { isFailure, type Failure, type FailureCode } from '../shell/ipc/failureCodes';

/** A failure with its code; the detail is for the console only. */
export class CodedFailure extends Error {
  readonly code: FailureCode;
  readonly detail: string;

  constructor(failure: Failure) {
    super(`${failure.code}: ${failure.detail}`);
    this.name = 'CodedFailure';
    this.code = failure.code;
    this.detail = failure.detail;
  }
}

/** A failure whose message is a Danish sentence meant for the student, shown as it stands. */
export class UserFacingError extends Error {}

/** A rejection that was not an error object, kept whole inside one so its shape is not lost. */
export class RejectedValue extends Error {
  readonly value: unknown;

  constructor(value: unknown) {
    super(typeof value === 'string' ? value : describe(value));
    this.name = 'RejectedValue';
    this.value = value;
  }
}

function describe(value: unknown): string {
  try {
    return JSON.stringify(value) ?? String(value);
  } catch {
    return String(value);
  }
}

/** The failure as an error object: a coded one keeps its code, any other plain value is wrapped whole. */
export function asError(failure: unknown): Error {
  if (failure instanceof Error) return failure;
  return isFailure(failure) ? new CodedFailure(failure) : new RejectedValue(failure);
}
