// The formats a note can be downloaded as, their menu texts and the toast
// after a save. Which kind offers which is the kind's own record.

export type ExportFormat = 'pdf' | 'docx' | 'xlsx' | 'csv';

export interface DownloadChoice {
  format: ExportFormat;
  label: string;
}

const DOWNLOAD_LABELS: Record<ExportFormat, string> = {
  pdf: 'Download som PDF',
  docx: 'Download som Word (.docx)',
  xlsx: 'Download til Excel (.xlsx)',
  csv: 'Download som CSV (kun tal og tekst)',
};

export function downloadLabel(format: ExportFormat): string {
  return DOWNLOAD_LABELS[format];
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
