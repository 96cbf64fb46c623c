// The one place that turns a failure into the Danish words a student reads:
//   - a failure with its code (the host's rejection, the preview engine's
//     error, or a {code, detail} handed on as it came): a sentence per code,
//     the detail never shown;
//   - our own UserFacingError: its message is Danish by construction, shown as it stands;
//   - a full browser store in the preview;
//   - anything else: the general text.
// The raw failure belongs in the console, never on the screen.

import { CodedFailure, RejectedValue, UserFacingError } from '../../data/failures';
import { isFailure, type FailureCode } from '../ipc/failureCodes';
import { APP_NAME } from './brand';

export const GENERAL_FAILURE = 'Noget gik galt';
export const DATABASE_FAILURE = 'Noget gik galt i databasen.';
export const HOST_UNREACHABLE = 'Appen fik ikke svar fra sin database. Prøv igen, og genstart appen, hvis det bliver ved.';

/** The sentence for each code; a code without one fails the type check. */
export function failureText(code: FailureCode): string {
  switch (code) {
    // The update commands'.
    case 'network':
      return 'Kunne ikke nå opdateringsserveren. Tjek din internetforbindelse, og prøv igen senere.';
    case 'not-found':
      return 'Der blev ikke fundet en gyldig opdatering lige nu. Prøv igen senere.';
    case 'signature':
      return 'Opdateringen kunne ikke verificeres og er derfor ikke installeret. Din version og dine data er uændrede.';
    case 'disk':
      return 'Opdateringen kunne ikke installeres (diskplads eller rettigheder). Din version og dine data er uændrede.';
    case 'location':
      // On Linux there is no Programs folder to move to: the program sits where it cannot write.
      return `${APP_NAME} er installeret et sted, hvor den ikke selv kan skrive, og kan ikke opdatere sig selv. Hent den nye version samme vej, som du installerede ${APP_NAME}.`;
    case 'unavailable':
      return `Opdateringer er ikke slået til i denne version af ${APP_NAME}.`;
    case 'failed':
      return 'Opdateringen mislykkedes. Din version og dine data er uændrede. Prøv igen senere.';

    // The system's, by the kind of its errno.
    case 'disk-full':
      return 'Der er ikke plads nok på disken. Frigør plads, og prøv igen.';
    case 'not-allowed':
      return `${APP_NAME} har ikke lov til at læse eller skrive dér. Tjek rettighederne, eller vælg en anden mappe.`;
    case 'missing':
      return 'Filen eller mappen findes ikke (længere).';
    case 'exists':
      return 'Der findes allerede en fil eller mappe med det navn. Vælg et andet navn, og prøv igen.';
    case 'busy':
      return 'Filen eller drevet er optaget af en anden handling eller et andet program. Vent et øjeblik, og prøv igen.';
    case 'resources':
      return 'Computeren har ikke mere hukommelse eller flere åbne filer til rådighed lige nu. Luk nogle programmer, og prøv igen.';
    case 'bad-name':
      return 'Navnet eller stien kan ikke bruges: den er for lang, eller den peger på en mappe i stedet for en fil. Vælg et andet navn.';
    case 'other-drive':
      return 'Filen kunne ikke flyttes, fordi den skulle over på et andet drev. Vælg en mappe på samme drev, og prøv igen.';
    case 'drive-unreachable':
      return 'Drevet svarer ikke eller er ikke tilsluttet. Tjek drevet eller netværksdrevet, og prøv igen.';
    case 'unsupported':
      return 'Drevet eller filsystemet kan ikke det, der skulle gøres. Vælg en mappe på et andet drev.';
    case 'io':
      return 'Filen kunne ikke læses eller skrives på disken. Prøv igen.';
    case 'system':
      return 'Computeren afviste handlingen. Prøv igen, og genstart appen, hvis det bliver ved.';

    // The database's, by the kind of SQLite's result code.
    case 'db-not-null':
      return 'Et felt, der skal udfyldes, var tomt, så ændringen blev ikke gemt.';
    case 'db-unique':
      return 'Der findes allerede noget med samme værdi, så ændringen blev ikke gemt.';
    case 'db-foreign-key':
      return 'Ændringen hænger sammen med noget, der ikke findes (længere), så den blev ikke gemt.';
    case 'db-check':
      return 'En af værdierne er ikke tilladt, så ændringen blev ikke gemt.';
    case 'db-constraint':
      return 'Ændringen passer ikke med dine øvrige data, så den blev ikke gemt.';
    case 'db-corrupt':
      return 'Databasefilen er beskadiget, så dine data kunne ikke læses. Intet er slettet. Prøv at genstarte appen.';
    case 'db-not-a-database':
      return `Databasefilen kan ikke læses: den er beskadiget eller ikke en database fra ${APP_NAME}.`;
    case 'db-busy':
      return 'Databasen er optaget af en anden handling. Vent et øjeblik, og prøv igen.';
    case 'db-read-only':
      return 'Databasen kan kun læses, så ændringen blev ikke gemt. Tjek, at du må skrive i datamappen.';
    case 'db-full':
      return 'Disken er fuld, så ændringen blev ikke gemt. Frigør plads, og prøv igen.';
    case 'db-io':
      return 'Databasefilen kunne ikke læses eller skrives på disken. Prøv igen, og genstart appen, hvis det bliver ved.';
    case 'db-cannot-open':
      return 'Databasefilen kunne ikke åbnes. Tjek, at datamappen findes, og at du må skrive i den.';
    case 'db-too-big':
      return 'Indholdet er for stort til at blive gemt i databasen, så ændringen blev ikke gemt.';
    case 'db-not-loaded':
      return 'Databasen er ikke åbnet. Genstart appen.';
    case 'db-error':
      return DATABASE_FAILURE;

    // The command channel's: faults of our own code, no words of the student's can mend them.
    case 'bad-request':
    case 'refused':
    case 'unknown-command':
    case 'no-answer':
    case 'internal':
      return GENERAL_FAILURE;
    case 'unreachable':
      return HOST_UNREACHABLE;
    case 'too-large':
      return 'Det er for stort til at blive sendt til appen på én gang.';

    // Archives and backups.
    case 'archive-damaged':
      return `Filen er beskadiget eller ikke et arkiv, ${APP_NAME} kan læse.`;
    case 'snapshot-gone':
      return 'Sikkerhedskopien findes ikke længere.';
    case 'not-a-backup':
      return 'Filen er ikke en gyldig backupfil.';
    case 'backup-unreadable':
      return 'Backupfilens indholdsfortegnelse kan ikke læses.';
    case 'backup-not-ours':
      return `Filen er ikke en ${APP_NAME}-backup, eller den er lavet med en nyere version.`;
    case 'backup-no-database':
      return 'Backupfilen indeholder ingen database.';
    case 'backup-too-large':
      return 'Der er ikke plads nok på disken til at gendanne backuppen.';
    case 'backup-damaged':
      return 'Databasen i backuppen er beskadiget.';
    case 'backup-too-new':
      return `Backuppen er lavet med en nyere version af ${APP_NAME}. Opdatér appen først.`;
    case 'not-a-database':
      return 'Filen er ikke en gyldig database.';
    case 'not-our-database':
      return `Filen er ikke en ${APP_NAME}-database.`;
    case 'staged-damaged':
      return 'Databasen i backuppen er beskadiget, så den blev ikke brugt.';
    case 'staged-unreadable':
      return 'Backuppens filer kunne ikke læses. Gendannelsen prøves igen ved næste start.';
    case 'staged-unusable':
      return 'Backuppens filer kunne ikke lægges på plads, så gendannelsen blev ikke brugt. Dine nuværende data er bevaret.';

    // Files and dialogs.
    case 'not-chosen':
      return 'Filen skal vælges i dialogen.';
    case 'cannot-save-here':
      return 'Filen kan ikke gemmes her.';
    case 'window-not-ready':
      return 'Vinduet er ikke klar endnu. Prøv igen om et øjeblik.';
    case 'no-program':
      return 'Der er intet program på computeren, som kan åbne denne filtype.';
    case 'launch-failed':
      return 'Computeren kunne ikke åbne filen i et andet program.';
    case 'not-a-file':
      return 'Filen findes ikke eller er ikke en almindelig fil.';
    case 'attachment-too-large':
      return 'Filen er for stor (maks. 50 MB).';
  }
  return unhandled(code);
}

function unhandled(code: never): string {
  void code;
  return GENERAL_FAILURE;
}

/** The failure's code, wherever it sits; null when it has none of ours. */
export function failureCode(failure: unknown): FailureCode | null {
  if (failure instanceof CodedFailure) return failure.code;
  if (failure instanceof RejectedValue) return failureCode(failure.value);
  return isFailure(failure) ? failure.code : null;
}

/** What the student reads for a failure: always Danish, never empty. */
export function errorText(failure: unknown): string {
  return ownErrorText(failure) ?? GENERAL_FAILURE;
}

/**
 * The failure's own Danish sentence, or null when it has none beyond the
 * general text, so an action can say what failed instead:
 * `ownErrorText(error) ?? 'Kunne ikke eksportere'`.
 */
export function ownErrorText(failure: unknown): string | null {
  const code = failureCode(failure);
  const text = code ? failureText(code) : sentenceWithoutCode(failure);
  return text === GENERAL_FAILURE ? null : text;
}

function sentenceWithoutCode(failure: unknown): string | null {
  if (failure instanceof UserFacingError) return failure.message || null;
  if (failure instanceof Error && failure.name === 'QuotaExceededError') {
    return 'Browserens lager er fuldt, så ændringen blev ikke gemt. Frigør plads, og prøv igen.';
  }
  return null;
}
