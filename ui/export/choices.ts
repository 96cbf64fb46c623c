// What each note kind can be downloaded as, and the toast after a save.

export type ExportFormat = 'pdf' | 'docx' | 'xlsx' | 'csv';

export interface DownloadChoice {
  format: ExportFormat;
  label: string;
}

export function downloadChoices(kind: string): DownloadChoice[] {
  if (kind === 'note' || kind === 'document') {
    return [
      { format: 'pdf', label: 'Download som PDF' },
      { format: 'docx', label: 'Download som Word (.docx)' },
    ];
  }
  if (kind === 'sheet') {
    return [
      { format: 'pdf', label: 'Download som PDF' },
      { format: 'xlsx', label: 'Download til Excel (.xlsx)' },
      { format: 'csv', label: 'Download som CSV (kun tal og tekst)' },
    ];
  }
  return [];
}

const SAVED_AS: Record<ExportFormat, string> = {
  pdf: 'Gemt som PDF',
  docx: 'Gemt som Word-dokument',
  xlsx: 'Gemt til Excel',
  csv: 'Gemt som CSV',
};

export function savedAs(format: ExportFormat): string {
  return SAVED_AS[format];
}
