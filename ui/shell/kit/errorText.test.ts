// errorText over every shape a failure arrives in. Groups: the sentence of
// every code; engine errors provoked for real on the preview's engine; the
// same failures as the desktop host rejects them, through the desktop driver;
// our own Danish errors and everything else.

import { afterEach, describe, expect, it, vi } from 'vitest';
import { createDesktopDriver } from '../../data/desktopDriver';
import type { DbDriver } from '../../data/driver';
import { makeEngineDriver } from '../../data/engineDriver';
import { engineFailure } from '../../data/engineFailure';
import { asError, CodedFailure, RejectedValue, UserFacingError } from '../../data/failures';
import { createFolder, FOLDER_INTO_ITSELF_MESSAGE, moveFolder } from '../../data/folders';
import { DatabaseTooNewError } from '../../data/migrations';
import { createEducation } from '../../data/educations';
import { createSubject, listSubjectsForYear } from '../../data/subjects';
import { createYear } from '../../data/years';
import { damageTableForTesting, loadTestEngine, useTestDatabase } from '../../data/testing';
import { FAILURE_CODES, type FailureCode } from '../ipc/failureCodes';
import type { BridgeObject } from '../ipc/ipc';
import { errorText, failureText, GENERAL_FAILURE, HOST_UNREACHABLE, ownErrorText } from './errorText';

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


// Every code's sentence, written out: a new code fails the type check here
// until its sentence is pinned too.
const SENTENCES: Record<FailureCode, string> = {
  unavailable: 'Opdateringer er ikke slået til i denne version af TAVRUN.',
  network: 'Kunne ikke nå opdateringsserveren. Tjek din internetforbindelse, og prøv igen senere.',
  'not-found': 'Der blev ikke fundet en gyldig opdatering lige nu. Prøv igen senere.',
  signature: 'Opdateringen kunne ikke verificeres og er derfor ikke installeret. Din version og dine data er uændrede.',
  disk: 'Opdateringen kunne ikke installeres (diskplads eller rettigheder). Din version og dine data er uændrede.',
  location:
    'TAVRUN er installeret et sted, hvor den ikke selv kan skrive, og kan ikke opdatere sig selv. Hent den nye version samme vej, som du installerede TAVRUN.',
  failed: 'Opdateringen mislykkedes. Din version og dine data er uændrede. Prøv igen senere.',
  'disk-full': 'Der er ikke plads nok på disken. Frigør plads, og prøv igen.',
  'not-allowed': 'TAVRUN har ikke lov til at læse eller skrive dér. Tjek rettighederne, eller vælg en anden mappe.',
  missing: 'Filen eller mappen findes ikke (længere).',
  exists: 'Der findes allerede en fil eller mappe med det navn. Vælg et andet navn, og prøv igen.',
  busy: 'Filen eller drevet er optaget af en anden handling eller et andet program. Vent et øjeblik, og prøv igen.',
  resources:
    'Computeren har ikke mere hukommelse eller flere åbne filer til rådighed lige nu. Luk nogle programmer, og prøv igen.',
  'bad-name':
    'Navnet eller stien kan ikke bruges: den er for lang, eller den peger på en mappe i stedet for en fil. Vælg et andet navn.',
  'other-drive':
    'Filen kunne ikke flyttes, fordi den skulle over på et andet drev. Vælg en mappe på samme drev, og prøv igen.',
  'drive-unreachable': 'Drevet svarer ikke eller er ikke tilsluttet. Tjek drevet eller netværksdrevet, og prøv igen.',
  unsupported: 'Drevet eller filsystemet kan ikke det, der skulle gøres. Vælg en mappe på et andet drev.',
  io: 'Filen kunne ikke læses eller skrives på disken. Prøv igen.',
  system: 'Computeren afviste handlingen. Prøv igen, og genstart appen, hvis det bliver ved.',
  'db-not-null': NOT_NULL,
  'db-unique': UNIQUE,
  'db-foreign-key': FOREIGN_KEY,
  'db-check': CHECK,
  'db-constraint': 'Ændringen passer ikke med dine øvrige data, så den blev ikke gemt.',
  'db-corrupt': CORRUPT,
  'db-not-a-database': NOT_A_DATABASE,
  'db-busy': BUSY,
  'db-read-only': READ_ONLY,
  'db-full': FULL,
  'db-io': IO,
  'db-cannot-open': 'Databasefilen kunne ikke åbnes. Tjek, at datamappen findes, og at du må skrive i den.',
  'db-too-big': 'Indholdet er for stort til at blive gemt i databasen, så ændringen blev ikke gemt.',
  'db-not-loaded': 'Databasen er ikke åbnet. Genstart appen.',
  'db-error': DATABASE,
  'bad-request': GENERAL_FAILURE,
  refused: GENERAL_FAILURE,
  'unknown-command': GENERAL_FAILURE,
  'too-large': 'Det er for stort til at blive sendt til appen på én gang.',
  'no-answer': GENERAL_FAILURE,
  unreachable: 'Appen fik ikke svar fra sin database. Prøv igen, og genstart appen, hvis det bliver ved.',
  internal: GENERAL_FAILURE,
  'archive-damaged': 'Filen er beskadiget eller ikke et arkiv, TAVRUN kan læse.',
  'snapshot-gone': 'Sikkerhedskopien findes ikke længere.',
  'not-a-backup': 'Filen er ikke en gyldig backupfil.',
  'backup-unreadable': 'Backupfilens indholdsfortegnelse kan ikke læses.',
  'backup-not-ours': 'Filen er ikke en TAVRUN-backup, eller den er lavet med en nyere version.',
  'backup-no-database': 'Backupfilen indeholder ingen database.',
  'backup-too-large': 'Der er ikke plads nok på disken til at gendanne backuppen.',
  'backup-damaged': 'Databasen i backuppen er beskadiget.',
  'backup-too-new': 'Backuppen er lavet med en nyere version af TAVRUN. Opdatér appen først.',
  'not-a-database': 'Filen er ikke en gyldig database.',
  'not-our-database': 'Filen er ikke en TAVRUN-database.',
  'staged-damaged': 'Databasen i backuppen er beskadiget, så den blev ikke brugt.',
  'staged-unreadable': 'Backuppens filer kunne ikke læses. Gendannelsen prøves igen ved næste start.',
  'staged-unusable':
    'Backuppens filer kunne ikke lægges på plads, så gendannelsen blev ikke brugt. Dine nuværende data er bevaret.',
  'not-chosen': 'Filen skal vælges i dialogen.',
  'cannot-save-here': 'Filen kan ikke gemmes her.',
  'window-not-ready': 'Vinduet er ikke klar endnu. Prøv igen om et øjeblik.',
  'no-program': 'Der er intet program på computeren, som kan åbne denne filtype.',
  'launch-failed': 'Computeren kunne ikke åbne filen i et andet program.',
  'not-a-file': 'Filen findes ikke eller er ikke en almindelig fil.',
  'attachment-too-large': 'Filen er for stor (maks. 50 MB).',
};

describe('the sentence of every code', () => {
  it.each(FAILURE_CODES.map((code) => [code, SENTENCES[code]] as const))('%s', (code, text) => {
    expect(failureText(code)).toBe(text);
    // In every shape it reaches errorText in; the detail is never shown.
    const failure = { code, detail: 'Invalid cross-device link' };
    expect(errorText(failure)).toBe(text);
    expect(errorText(new CodedFailure(failure))).toBe(text);
    expect(errorText(new RejectedValue(failure))).toBe(text);
    expect(errorText(asError(failure))).toBe(text);
  });
});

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
      // Dropping a table while a read of it is still stepping, told as the driver tells it.
      const SQL = await loadTestEngine();
      const database = new SQL.Database();
      database.exec('CREATE TABLE t (x); INSERT INTO t VALUES (1), (2)');
      const reading = database.prepare('SELECT x FROM t');
      reading.step();
      try {
        database.exec('DROP TABLE t');
      } catch (error) {
        throw engineFailure(error);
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

describe('failures as the desktop host rejects them', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  // A host that opens the database and then rejects every read and batch with `failure`.
  async function hostRejecting(failure: unknown): Promise<DbDriver> {
    const bridge: BridgeObject = {
      invoke: async (cmd) => {
        if (cmd === 'plugin:sql|load') return 'sqlite:tavrun.db';
        if (cmd === 'plugin:sql|execute') return [0, 0];
        throw failure;
      },
      listen: () => 0,
      unlisten: () => {},
      channel: () => 0,
    };
    vi.stubGlobal('window', { __TAVRUN_IPC__: bridge });
    return createDesktopDriver();
  }

  // As src/db/connection.cpp and the errno table of src/shell/channel/failure.cpp answer them.
  it.each<[string, unknown, string]>([
    ['a NOT NULL constraint', { code: 'db-not-null', detail: '(code: 1299) NOT NULL constraint failed: education.name' }, NOT_NULL],
    ['a primary key', { code: 'db-unique', detail: '(code: 1555) UNIQUE constraint failed: education.id' }, UNIQUE],
    ['a locked database', { code: 'db-busy', detail: '(code: 517) database is locked' }, BUSY],
    ['a busy pool', { code: 'db-busy', detail: 'pool timed out while waiting for an open connection' }, BUSY],
    ['no such table', { code: 'db-error', detail: '(code: 1) no such table: subject' }, DATABASE],
    ['a file moved to another drive', { code: 'other-drive', detail: 'cannot rename a to b: Invalid cross-device link' },
      SENTENCES['other-drive']],
    ['a busy device', { code: 'busy', detail: 'cannot write x: Device or resource busy' }, SENTENCES.busy],
    ['a stale network file', { code: 'drive-unreachable', detail: 'cannot read x: Stale file handle' },
      SENTENCES['drive-unreachable']],
    ['a bad descriptor', { code: 'system', detail: 'cannot flush x: Bad file descriptor' }, SENTENCES.system],
    ['a request that never reached the host', { code: 'unreachable', detail: 'Load failed' }, HOST_UNREACHABLE],
    ['a code this build does not know', { code: 'brand-new', detail: 'x' }, GENERAL_FAILURE],
    ['a plain text', 'No space left on device', GENERAL_FAILURE],
  ])('%s', async (_name, rejection, text) => {
    const driver = await hostRejecting(rejection);
    expect(errorText(await failureOf(() => driver.batch([['DELETE FROM subject']])))).toBe(text);
    expect(errorText(await failureOf(() => driver.select('SELECT * FROM subject')))).toBe(text);
  });

  it('keeps the code and the detail for the log', async () => {
    const driver = await hostRejecting({ code: 'db-foreign-key', detail: '(code: 787) FOREIGN KEY constraint failed' });
    const failure = await failureOf(() => driver.batch([['DELETE FROM subject']]));
    expect(failure).toBeInstanceOf(CodedFailure);
    expect(failure).toMatchObject({ code: 'db-foreign-key', detail: '(code: 787) FOREIGN KEY constraint failed' });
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
    ['an engine error outside a driver', new Error('database disk image is malformed'), GENERAL_FAILURE],
    ['a full browser store', new DOMException('The quota has been exceeded.', 'QuotaExceededError'),
      'Browserens lager er fuldt, så ændringen blev ikke gemt. Frigør plads, og prøv igen.'],
    ['an error without a message', new Error(''), GENERAL_FAILURE],
    ['a text', 'Databasen er ikke indlæst', GENERAL_FAILURE],
    ['nothing at all', undefined, GENERAL_FAILURE],
    ['a number', 42, GENERAL_FAILURE],
  ])('%s', (_name, failure, text) => {
    expect(errorText(failure)).toBe(text);
  });
});

// An action's own fallback stands in where the failure has no words of its own.
describe('a failure\'s own text', () => {
  it.each<[string, unknown, string | null]>([
    ['a coded failure', { code: 'disk-full', detail: 'ENOSPC' }, 'Der er ikke plads nok på disken. Frigør plads, og prøv igen.'],
    ['a host rejection handed on', new RejectedValue({ code: 'not-allowed', detail: 'EACCES' }),
      'TAVRUN har ikke lov til at læse eller skrive dér. Tjek rettighederne, eller vælg en anden mappe.'],
    ['a fault of our own code, coded', { code: 'internal', detail: 'boom' }, null],
    ['our own Danish error', new UserFacingError('Teksten findes ikke længere.'), 'Teksten findes ikke længere.'],
    ['our own error left empty', new UserFacingError(''), null],
    ['a full browser store', new DOMException('The quota has been exceeded.', 'QuotaExceededError'),
      'Browserens lager er fuldt, så ændringen blev ikke gemt. Frigør plads, og prøv igen.'],
    ['a plain error', new Error('disk on fire'), null],
    ['nothing at all', undefined, null],
  ])('%s', (_name, failure, text) => {
    expect(ownErrorText(failure)).toBe(text);
  });
});
