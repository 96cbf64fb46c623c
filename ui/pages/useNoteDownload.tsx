// The download entries of the note and assignment pages: the formats the
// note's kind offers, each saved after the page's pending saves are flushed,
// with a toast that says where the file went (nothing after a cancel), or
// why it was not saved.

import { FileDown } from 'lucide-react';
import { useCallback } from 'react';
import { exportNote, type ExportNoteRequest } from '../editors/exportNote';
import { downloadChoices } from '../editors/registry';
import { savedAs } from '../export/choices';
import { savedWhere } from '../export/saveBytes';
import { parseIsoDate } from '../shell/dates';
import { useToast } from '../shell/kit/toast';
import { useAction } from '../shell/kit/useAction';
import type { MenuItem } from '../shell/Menu';

const EXPORT_FAILED = 'Kunne ikke eksportere';

export type DownloadRequest = Omit<ExportNoteRequest, 'format'>;

const longDate = new Intl.DateTimeFormat('da-DK', { dateStyle: 'long' });

/** The note page's subtitle: the subject and today's date ("Biologi · 31. december 2026"). */
export function noteSubtitle(subjectName: string | null | undefined, today: Date = new Date()): string {
  return [subjectName, longDate.format(today)].filter(Boolean).join(' · ');
}

/** The assignment page's subtitle: the subject and the due date, when there is one. */
export function assignmentSubtitle(subjectName: string | null | undefined, dueIso: string | null | undefined): string {
  const due = dueIso ? `Afleveres ${longDate.format(parseIsoDate(dueIso.slice(0, 10)))}` : '';
  return [subjectName, due].filter(Boolean).join(' · ');
}

/** The kind's download entries for a page menu; `request` is read when one is picked. */
export function useDownloadItems(kind: string, request: () => DownloadRequest, flush: () => Promise<unknown>): MenuItem[] {
  const toast = useToast();
  const action = useAction();
  const download = useCallback(
    (format: ExportNoteRequest['format']) =>
      action(
        async () => {
          await flush();
          const saved = await exportNote({ ...request(), format });
          if (saved !== null) toast(`${savedAs(format)} ${await savedWhere(saved)}`);
        },
        undefined,
        EXPORT_FAILED,
      )(),
    [action, toast, flush, request],
  );
  return downloadChoices(kind).map((choice) => ({
    label: choice.label,
    icon: <FileDown size={16} />,
    onSelect: () => void download(choice.format),
  }));
}
