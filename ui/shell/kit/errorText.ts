// The one place that turns a failure into the Danish words a student reads,
// whatever shape it arrives in:
//   - our own UserFacingError: its message is Danish by construction, shown as it stands;
//   - {code, detail} from the update commands: a sentence per code, the detail never shown;
//   - an engine error (SQLite through the host as "(code: N) message", or the
//     in-page engine's Error with SQLite's own message): a sentence of ours;
//   - the system's and file libraries' English texts the host passes on:
//     a sentence of ours by their kind (disk full, not allowed, missing,
//     damaged archive, other file trouble);
//   - any other host text: the host writes what a student may meet as a
//     Danish sentence, and its technical texts in English starting in lower
//     case ("invalid args …", "refused: …", "command … not found");
//   - anything else: the general text.
// The raw failure belongs in the console, never on the screen.

import { RejectedValue, UserFacingError } from '../../data/failures';
import { APP_NAME } from './brand';

export const GENERAL_FAILURE = 'Noget gik galt';
export const DATABASE_FAILURE = 'Noget gik galt i databasen.';
export const HOST_UNREACHABLE = 'Appen fik ikke svar fra sin database. Prøv igen, og genstart appen, hvis det bliver ved.';

/** Update failures by their code; the host's detail is never shown. */
const UPDATE_MESSAGES: Record<string, string> = {
  network: 'Kunne ikke nå opdateringsserveren. Tjek din internetforbindelse, og prøv igen senere.',
  'not-found': 'Der blev ikke fundet en gyldig opdatering lige nu. Prøv igen senere.',
  signature: 'Opdateringen kunne ikke verificeres og er derfor ikke installeret. Din version og dine data er uændrede.',
  disk: 'Opdateringen kunne ikke installeres (diskplads eller rettigheder). Din version og dine data er uændrede.',
  // On Linux there is no Programs folder to move to: the program sits where it cannot write.
  location:
    `${APP_NAME} er installeret et sted, hvor den ikke selv kan skrive, og kan ikke opdatere sig selv. Hent den nye version samme vej, som du installerede ${APP_NAME}.`,
  unavailable: `Opdateringer er ikke slået til i denne version af ${APP_NAME}.`,
  failed: 'Opdateringen mislykkedes. Din version og dine data er uændrede. Prøv igen senere.',
};

interface EngineRule {
  /** SQLite result codes: a primary code matches every extended code built on it. */
  codes: readonly number[];
  /** SQLite's own message, for the in-page engine, which gives no code. */
  message: RegExp;
  text: string;
}

// Extended codes first, so a constraint is named before the general one.
const SQLITE_CONSTRAINT_CHECK = 275;
const SQLITE_CONSTRAINT_FOREIGNKEY = 787;
const SQLITE_CONSTRAINT_NOTNULL = 1299;
const SQLITE_CONSTRAINT_PRIMARYKEY = 1555;
const SQLITE_CONSTRAINT_UNIQUE = 2067;

const ENGINE_RULES: readonly EngineRule[] = [
  {
    codes: [SQLITE_CONSTRAINT_NOTNULL],
    message: /NOT NULL constraint failed/,
    text: 'Et felt, der skal udfyldes, var tomt, så ændringen blev ikke gemt.',
  },
  {
    codes: [SQLITE_CONSTRAINT_UNIQUE, SQLITE_CONSTRAINT_PRIMARYKEY],
    message: /(UNIQUE|PRIMARY KEY) constraint failed/,
    text: 'Der findes allerede noget med samme værdi, så ændringen blev ikke gemt.',
  },
  {
    codes: [SQLITE_CONSTRAINT_FOREIGNKEY],
    message: /FOREIGN KEY constraint failed/,
    text: 'Ændringen hænger sammen med noget, der ikke findes (længere), så den blev ikke gemt.',
  },
  {
    codes: [SQLITE_CONSTRAINT_CHECK],
    message: /CHECK constraint failed/,
    text: 'En af værdierne er ikke tilladt, så ændringen blev ikke gemt.',
  },
  {
    codes: [19],
    message: /constraint failed/,
    text: 'Ændringen passer ikke med dine øvrige data, så den blev ikke gemt.',
  },
  {
    codes: [11],
    message: /database disk image is malformed|malformed database schema/,
    text: 'Databasefilen er beskadiget, så dine data kunne ikke læses. Intet er slettet. Prøv at genstarte appen.',
  },
  {
    codes: [26],
    message: /file is not a database/,
    text: `Databasefilen kan ikke læses: den er beskadiget eller ikke en database fra ${APP_NAME}.`,
  },
  {
    codes: [5, 6],
    message: /database( table)? is locked|database is busy|pool timed out/,
    text: 'Databasen er optaget af en anden handling. Vent et øjeblik, og prøv igen.',
  },
  {
    codes: [8],
    message: /readonly database/,
    text: 'Databasen kan kun læses, så ændringen blev ikke gemt. Tjek, at du må skrive i datamappen.',
  },
  {
    codes: [13],
    message: /database or disk is full/,
    text: 'Disken er fuld, så ændringen blev ikke gemt. Frigør plads, og prøv igen.',
  },
  {
    codes: [10],
    message: /disk I\/O error/,
    text: 'Databasefilen kunne ikke læses eller skrives på disken. Prøv igen, og genstart appen, hvis det bliver ved.',
  },
  {
    codes: [14],
    message: /unable to open database file/,
    text: 'Databasefilen kunne ikke åbnes. Tjek, at datamappen findes, og at du må skrive i den.',
  },
];

// The host's form of an SQLite error (must match sql_error_text in src/db/connection.cpp).
const HOST_SQLITE_FORM = /^\(code: (\d+)\)\s*/;

// What a failed request to the host looks like in the web view (the bridge
// passes the fetch error's text on).
const UNREACHABLE_FORM = /^(Load failed|Failed to fetch|NetworkError)/;

function ruleFor(code: number | null, message: string): EngineRule | undefined {
  if (code !== null) {
    const exact = ENGINE_RULES.find((rule) => rule.codes.includes(code));
    if (exact) return exact;
    const primary = code & 0xff;
    return ENGINE_RULES.find((rule) => rule.codes.includes(primary));
  }
  return ENGINE_RULES.find((rule) => rule.message.test(message));
}

/** The Danish sentence for an engine message, or null when the text is not the engine's. */
function engineText(message: string): string | null {
  const hostForm = HOST_SQLITE_FORM.exec(message);
  if (hostForm) return ruleFor(Number(hostForm[1]), message)?.text ?? DATABASE_FAILURE;
  return ruleFor(null, message)?.text ?? null;
}

// The host passes the system's and the file libraries' own English texts on
// as they stand ("No space left on device", "Write error: File too large",
// "CRC error"). They start with a capital like the host's Danish sentences,
// so they are known by how they begin and told in Danish by their kind.
const SYSTEM_TEXT_FORM =
  /^(No space left on device|Disk quota exceeded|File too large|Permission denied|Operation not permitted|Read-only file system|No such file|Not a directory|Is a directory|Not a zip archive|CRC error|Zip archive inconsistent|Premature end of file|Compressed data invalid|Compression method not supported|Input\/output error|Read error|Write error|Seek error|Can't open file|Closing zip archive failed|Renaming temporary file failed|Failure to create temporary file|Too many open files|Resource temporarily unavailable)\b/;

const SYSTEM_RULES: ReadonlyArray<{ message: RegExp; text: string }> = [
  {
    message: /No space left on device|Disk quota exceeded|File too large/,
    text: 'Der er ikke plads nok på disken. Frigør plads, og prøv igen.',
  },
  {
    message: /Permission denied|Operation not permitted|Read-only file system/,
    text: `${APP_NAME} har ikke lov til at læse eller skrive dér. Tjek rettighederne, eller vælg en anden mappe.`,
  },
  { message: /No such file|Not a directory|Is a directory/, text: 'Filen eller mappen findes ikke (længere).' },
  {
    message: /Not a zip archive|CRC error|Zip archive inconsistent|Premature end of file|Compressed data invalid|Compression method not supported/,
    text: `Filen er beskadiget eller ikke et arkiv, ${APP_NAME} kan læse.`,
  },
];

const SYSTEM_FAILURE = 'Filen kunne ikke læses eller skrives på disken. Prøv igen.';

function systemText(text: string): string | null {
  if (!SYSTEM_TEXT_FORM.test(text)) return null;
  return SYSTEM_RULES.find((rule) => rule.message.test(text))?.text ?? SYSTEM_FAILURE;
}

function hostText(text: string): string {
  const engine = engineText(text);
  if (engine) return engine;
  if (UNREACHABLE_FORM.test(text)) return HOST_UNREACHABLE;
  const trimmed = text.trim();
  const system = systemText(trimmed);
  if (system) return system;
  const first = trimmed.charAt(0);
  // A Danish sentence of the host starts with a capital; its technical texts do not.
  return first && first !== first.toLowerCase() ? trimmed : GENERAL_FAILURE;
}

/** A `{code, detail}` failure of the update commands. */
export function isCodeDetail(value: unknown): value is { code: string } {
  return typeof value === 'object' && value !== null && typeof (value as { code?: unknown }).code === 'string';
}

/** What the student reads for a failure: always Danish, never empty. */
export function errorText(failure: unknown): string {
  if (failure instanceof RejectedValue) return errorText(failure.value);
  if (failure instanceof UserFacingError) return failure.message || GENERAL_FAILURE;
  if (failure instanceof Error) {
    if (failure.name === 'QuotaExceededError') {
      return 'Browserens lager er fuldt, så ændringen blev ikke gemt. Frigør plads, og prøv igen.';
    }
    if (UNREACHABLE_FORM.test(failure.message)) return HOST_UNREACHABLE;
    return engineText(failure.message) ?? GENERAL_FAILURE;
  }
  if (typeof failure === 'string') return hostText(failure);
  if (isCodeDetail(failure)) return UPDATE_MESSAGES[failure.code] ?? UPDATE_MESSAGES.failed;
  return GENERAL_FAILURE;
}
