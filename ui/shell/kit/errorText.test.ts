// errorText over every shape a failure arrives in. Groups: engine errors
// provoked for real on the preview's engine; the same failures as the desktop
// host sends them through the desktop driver (its texts taken from the host's
// code and SQLite's messages); the host's own texts, Danish and technical;
// update codes; our own Danish errors and everything else.

import { afterEach, describe, expect, it, vi } from 'vitest';
import { createDesktopDriver } from '../../data/desktopDriver';
import type { DbDriver } from '../../data/driver';
import { makeEngineDriver } from '../../data/engineDriver';
import { asError, RejectedValue } from '../../data/failures';
import { createFolder, FOLDER_INTO_ITSELF_MESSAGE, moveFolder } from '../../data/folders';
import { DatabaseTooNewError } from '../../data/migrations';
import { createEducation } from '../../data/educations';
import { createSubject, listSubjectsForYear } from '../../data/subjects';
import { createYear } from '../../data/years';
import { damageTableForTesting, loadTestEngine, useTestDatabase } from '../../data/testing';
import type { BridgeObject } from '../ipc/ipc';
import { errorText, GENERAL_FAILURE } from './errorText';

const NOT_NULL = 'Et felt, der skal udfyldes, var tomt, så ændringen blev ikke gemt.';
const UNIQUE = 'Der findes allerede noget med samme værdi, så ændringen blev ikke gemt.';
const FOREIGN_KEY = 'Ændringen hænger sammen med noget, der ikke findes (længere), så den blev ikke gemt.';
const CHECK = 'En af værdierne er ikke tilladt, så ændringen blev ikke gemt.';
const CORRUPT =
  'Databasefilen er beskadiget, så dine data kunne ikke læses. Intet er slettet. Prøv at genstarte appen.';
const NOT_A_DATABASE = 'Databasefilen kan ikke læses: den er beskadiget eller ikke en database fra TAVRUN.';
const BUSY = 'Databasen er optaget af en anden handling. Vent et øjeblik, og prøv igen.';
const READ_ONLY = 'Databasen kan kun læses, så ændringen blev ikke gemt. Tjek, at du må skrive i datamappen.';
const FULL = 'Disken er fuld, så ændringen blev ikke gemt. Frigør plads, og prøv igen.';
const IO = 'Databasefilen kunne ikke læses eller skrives på disken. Prøv igen, og genstart appen, hvis det bliver ved.';
const DATABASE = 'Noget gik galt i databasen.';

async function failureOf(work: () => Promise<unknown>): Promise<unknown> {
  try {
    await work();
  } catch (failure) {
    return failure;
  }
  throw new Error('the work did not fail');
}

describe('engine errors on the preview engine', () => {
  const db = useTestDatabase();

  async function year(): Promise<string> {
    const education = await createEducation('STX');
    return createYear(education, '1.G');
  }

  it.each<[string, () => Promise<unknown>, string]>([
    ['NOT NULL', () => db().batch([['INSERT INTO education (id, name, created_at, updated_at) VALUES (?, NULL, ?, ?)', ['e', 'x', 'x']]]), NOT_NULL],
    ['UNIQUE', async () => {
      await db().batch([["INSERT INTO setting (key, value) VALUES ('userName', 'Ida')"]]);
      await db().batch([["INSERT INTO setting (key, value) VALUES ('userName', 'Bo')"]]);
    }, UNIQUE],
    ['FOREIGN KEY', () => createSubject('no-such-year', 'Fysik', 'sky', 'book'), FOREIGN_KEY],
    ['CHECK', async () => {
      await db().execute('CREATE TABLE grade (value INTEGER CHECK (value BETWEEN -3 AND 12))');
      await db().batch([['INSERT INTO grade (value) VALUES (13)']]);
    }, CHECK],
    ['read-only', async () => {
      await year();
      await db().execute('PRAGMA query_only = 1');
      await createEducation('HF');
    }, READ_ONLY],
    ['disk full', async () => {
      await year();
      const [{ page_count: pages }] = await db().select<{ page_count: number }>('PRAGMA page_count');
      await db().execute(`PRAGMA max_page_count = ${pages}`);
      await createEducation('x'.repeat(100_000));
    }, FULL],
    ['locked', async () => {
      // Dropping a table while a read of it is still stepping.
      const SQL = await loadTestEngine();
      const database = new SQL.Database();
      database.exec('CREATE TABLE t (x); INSERT INTO t VALUES (1), (2)');
      const reading = database.prepare('SELECT x FROM t');
      reading.step();
      try {
        database.exec('DROP TABLE t');
      } finally {
        reading.free();
        database.close();
      }
    }, BUSY],
    ['malformed', async () => {
      const yearId = await year();
      await createSubject(yearId, 'Fysik', 'sky', 'atom');
      await damageTableForTesting('subject');
      await listSubjectsForYear(yearId);
    }, CORRUPT],
    ['not a database', async () => {
      const SQL = await loadTestEngine();
      const garbage = new Uint8Array(4096).fill(0x5a);
      return makeEngineDriver(new SQL.Database(garbage)).select('SELECT name FROM sqlite_master');
    }, NOT_A_DATABASE],
  ])('%s', async (_name, provoke, text) => {
    const failure = await failureOf(provoke);
    expect(errorText(failure)).toBe(text);
  });

  it('shows a refusal of our own as it stands', async () => {
    const yearId = await year();
    const subject = await createSubject(yearId, 'Fysik', 'sky', 'book');
    const outer = await createFolder(subject, null, 'Mekanik');
    const inner = await createFolder(subject, outer, 'Kræfter');
    expect(errorText(await failureOf(() => moveFolder(outer, inner)))).toBe(FOLDER_INTO_ITSELF_MESSAGE);
  });
});

describe('engine errors as the desktop host sends them', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  // A host that opens the database and then rejects every read and batch with `text`.
  async function hostRejecting(text: string): Promise<DbDriver> {
    const bridge: BridgeObject = {
      invoke: async (cmd) => {
        if (cmd === 'plugin:sql|load') return 'sqlite:tavrun.db';
        if (cmd === 'plugin:sql|execute') return [0, 0];
        throw text;
      },
      listen: () => 0,
      unlisten: () => {},
      channel: () => 0,
    };
    vi.stubGlobal('window', { __TAVRUN_IPC__: bridge });
    return createDesktopDriver();
  }

  it.each([
    ['(code: 1299) NOT NULL constraint failed: education.name', NOT_NULL],
    ['(code: 2067) UNIQUE constraint failed: setting.key', UNIQUE],
    ['(code: 1555) UNIQUE constraint failed: education.id', UNIQUE],
    ['(code: 787) FOREIGN KEY constraint failed', FOREIGN_KEY],
    ['(code: 275) CHECK constraint failed: value BETWEEN -3 AND 12', CHECK],
    ['(code: 11) database disk image is malformed', CORRUPT],
    ['(code: 26) file is not a database', NOT_A_DATABASE],
    ['(code: 5) database is locked', BUSY],
    ['(code: 517) database is locked', BUSY],
    ['(code: 8) attempt to write a readonly database', READ_ONLY],
    ['(code: 1032) attempt to write a readonly database', READ_ONLY],
    ['(code: 13) database or disk is full', FULL],
    ['(code: 266) disk I/O error', IO],
    ['(code: 1) no such table: subject', DATABASE],
    ['(code: 18) string or blob too big', DATABASE],
  ])('%s', async (hostText, text) => {
    const driver = await hostRejecting(hostText);
    expect(errorText(await failureOf(() => driver.batch([['DELETE FROM subject']])))).toBe(text);
    expect(errorText(await failureOf(() => driver.select('SELECT * FROM subject')))).toBe(text);
  });
});

describe("the host's own texts", () => {
  it.each([
    // Danish: shown as they stand.
    ['Databasen er ikke indlæst: sqlite:tavrun.db', 'Databasen er ikke indlæst: sqlite:tavrun.db'],
    ['SQL-teksten indeholder mere end én sætning', 'SQL-teksten indeholder mere end én sætning'],
    [
      'Kan ikke oprette datamappen /home/elev/.config/dk.belkar.tavrun: Permission denied',
      'Kan ikke oprette datamappen /home/elev/.config/dk.belkar.tavrun: Permission denied',
    ],
    // Technical English: the general text.
    ['invalid args `stmts` for command `db_batch`: expected an array', GENERAL_FAILURE],
    ["refused: the message does not carry this run's key", GENERAL_FAILURE],
    ['command plugin:sql|vacuum not found', GENERAL_FAILURE],
    ['the command ended without an answer', GENERAL_FAILURE],
    // A busy pool is a busy database.
    ['pool timed out while waiting for an open connection', BUSY],
    // The system's and the archive library's own texts, passed on by the host.
    ['No space left on device', 'Der er ikke plads nok på disken. Frigør plads, og prøv igen.'],
    ['Write error: File too large', 'Der er ikke plads nok på disken. Frigør plads, og prøv igen.'],
    ["Can't open file: Permission denied", 'TAVRUN har ikke lov til at læse eller skrive dér. Tjek rettighederne, eller vælg en anden mappe.'],
    ['Read-only file system', 'TAVRUN har ikke lov til at læse eller skrive dér. Tjek rettighederne, eller vælg en anden mappe.'],
    ['No such file or directory', 'Filen eller mappen findes ikke (længere).'],
    ['Not a zip archive', 'Filen er beskadiget eller ikke et arkiv, TAVRUN kan læse.'],
    ['CRC error', 'Filen er beskadiget eller ikke et arkiv, TAVRUN kan læse.'],
    ['Read error: Input/output error', 'Filen kunne ikke læses eller skrives på disken. Prøv igen.'],
    ['Seek error: Invalid argument', 'Filen kunne ikke læses eller skrives på disken. Prøv igen.'],
    // The request never reached the host.
    ['Load failed', 'Appen fik ikke svar fra sin database. Prøv igen, og genstart appen, hvis det bliver ved.'],
    ['', GENERAL_FAILURE],
  ])('%j', (hostText, text) => {
    expect(errorText(hostText)).toBe(text);
    // Wrapped by a live query or the start-up, the text reads the same.
    expect(errorText(asError(hostText))).toBe(text);
  });
});

describe('update failures by code', () => {
  it.each([
    ['network', 'Kunne ikke nå opdateringsserveren. Tjek din internetforbindelse, og prøv igen senere.'],
    ['not-found', 'Der blev ikke fundet en gyldig opdatering lige nu. Prøv igen senere.'],
    ['signature', 'Opdateringen kunne ikke verificeres og er derfor ikke installeret. Din version og dine data er uændrede.'],
    ['disk', 'Opdateringen kunne ikke installeres (diskplads eller rettigheder). Din version og dine data er uændrede.'],
    [
      'location',
      'TAVRUN er installeret et sted, hvor den ikke selv kan skrive, og kan ikke opdatere sig selv. Hent den nye version samme vej, som du installerede TAVRUN.',
    ],
    ['unavailable', 'Opdateringer er ikke slået til i denne version af TAVRUN.'],
    ['failed', 'Opdateringen mislykkedes. Din version og dine data er uændrede. Prøv igen senere.'],
    ['something-new', 'Opdateringen mislykkedes. Din version og dine data er uændrede. Prøv igen senere.'],
  ])('%s', (code, text) => {
    const failure = { code, detail: 'error sending request for url (https://example.invalid/tavrun/updates/latest.json)' };
    expect(errorText(failure)).toBe(text);
    expect(errorText(new RejectedValue(failure))).toBe(text);
  });
});

describe('everything else', () => {
  it.each<[string, unknown, string]>([
    [
      'a database from a newer version',
      new DatabaseTooNewError(7, 6),
      'Databasen er fra en nyere version af appen (skema 7, denne version kender op til 6).',
    ],
    ['a programming fault', new TypeError("Cannot read properties of undefined (reading 'id')"), GENERAL_FAILURE],
    ['a full browser store', new DOMException('The quota has been exceeded.', 'QuotaExceededError'),
      'Browserens lager er fuldt, så ændringen blev ikke gemt. Frigør plads, og prøv igen.'],
    ['an error without a message', new Error(''), GENERAL_FAILURE],
    ['nothing at all', undefined, GENERAL_FAILURE],
    ['a number', 42, GENERAL_FAILURE],
  ])('%s', (_name, failure, text) => {
    expect(errorText(failure)).toBe(text);
  });
});
