// What the folder import tells the student: one line per file left out or
// kept only as a file, and the result of a run.

import { plural } from '../shell/kit/format';

export const LINK_PROBLEM = ': er kun et link eller en OneNote-fil. Gem den som Word eller PDF først.';
export const TOO_LARGE_PROBLEM = ': større end 50 MB.';
export const SHEET_FAILED_PROBLEM = ': kunne ikke laves om til et ark og ligger derfor som fil.';
export const DOCUMENT_FAILED_PROBLEM = ': kunne ikke laves om til et dokument og ligger derfor som fil.';
export const LINK_SKIPPED_PROBLEM = ': er en genvej til et andet sted og er ikke taget med.';
export const IMPORT_FAILED_PROBLEM = ': kunne ikke importeres.';

export const ZIP_TOO_LARGE_MESSAGE = 'Zip-filen er over 1 GB. Hent mapperne ned én ad gangen.';
export const ZIP_UNREADABLE_MESSAGE = 'Zip-filen kunne ikke åbnes. Prøv at hente den igen.';
export const NO_FILES_MESSAGE = 'Der er ingen filer i den mappe';
export const FOLDER_UNREADABLE_MESSAGE = 'Mappen kunne ikke læses';
export const RUN_STOPPED_MESSAGE = 'Importen stoppede. Det, der nåede med, ligger i dine fag.';
export const FALLBACK_ROOT = 'Importeret';

export interface ImportReport {
  documents: number;
  sheets: number;
  files: number;
  skipped: number;
  /** One text per file that was left out or kept only as a file. */
  problems: string[];
  /** The subject of the first group, or null when the plan had none. */
  subjectId: string | null;
}

const filesWord = (count: number) => plural(count, 'fil', 'filer');

/** "a, b og c" */
function joinAnd(parts: readonly string[]): string {
  return parts.length < 2 ? parts.join('') : `${parts.slice(0, -1).join(', ')} og ${parts[parts.length - 1]}`;
}

export function resultText(report: Pick<ImportReport, 'documents' | 'sheets' | 'files' | 'skipped'>): string {
  const counts = [
    report.documents > 0 ? plural(report.documents, 'dokument', 'dokumenter') : null,
    report.sheets > 0 ? plural(report.sheets, 'ark', 'ark') : null,
    report.files > 0 || (report.documents === 0 && report.sheets === 0) ? filesWord(report.files) : null,
  ].filter((part): part is string => part !== null);
  const done = `Færdig: ${joinAnd(counts)} er lagt ind.`;
  if (report.skipped === 0) return done;
  return `${done} ${plural(report.skipped, 'fil lå', 'filer lå')} der allerede.`;
}

export const problemsHeading = (count: number): string => `Kom ikke med eller kræver et kig (${count}):`;

export const importButtonText = (count: number): string => `Importér ${filesWord(count)}`;

export const progressText = (done: number, total: number, product: string): string =>
  `${done} af ${total} filer · luk ikke ${product} imens`;

export const groupCountText = (count: number): string => filesWord(count);
