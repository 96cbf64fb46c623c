// The two kinds of failure the data layer hands on besides the engine's own
// errors: messages of ours, written in Danish for the student, and values the
// host rejected with that are not error objects (its text, or {code, detail}).
// The kit's errorText turns all of them into what the student reads.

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

/** The failure as an error object; a plain value is wrapped, never turned into its text alone. */
export function asError(failure: unknown): Error {
  return failure instanceof Error ? failure : new RejectedValue(failure);
}
