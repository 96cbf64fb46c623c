// Which reader a file goes to, decided from its name and type alone: the
// bytes are only read once a reader has been chosen.

export type FileKind = 'pdf' | 'docx' | 'pptx' | 'xlsx' | 'odf' | 'text' | 'image';

const TEXT_EXTENSIONS = new Set(['txt', 'md', 'csv', 'tsv']);
const ODF_EXTENSIONS = new Set(['odt', 'odp', 'ods']);
const IMAGE_EXTENSIONS = new Set(['png', 'jpg', 'jpeg', 'webp', 'heic', 'heif', 'gif', 'bmp', 'tif', 'tiff']);

/** The reader for a file, or null when none can read it (old Office formats, archives, SVG, audio …). */
export function fileKind(fileName: string, mime: string): FileKind | null {
  const lower = fileName.toLowerCase();
  const extension = lower.slice(lower.lastIndexOf('.') + 1);
  const type = mime.toLowerCase();
  if (type === 'application/pdf' || extension === 'pdf') return 'pdf';
  if (extension === 'docx') return 'docx';
  if (extension === 'pptx') return 'pptx';
  if (extension === 'xlsx') return 'xlsx';
  if (ODF_EXTENSIONS.has(extension)) return 'odf';
  if (type.startsWith('text/') || TEXT_EXTENSIONS.has(extension)) return 'text';
  if (IMAGE_EXTENSIONS.has(extension) || (type.startsWith('image/') && type !== 'image/svg+xml')) return 'image';
  return null;
}
