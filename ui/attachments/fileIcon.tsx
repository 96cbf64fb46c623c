// The icon of a file by its type, shared by the lists, the workspace and the archive.
import { File as FileIconPlain, FileImage, FileText, type LucideIcon } from 'lucide-react';

export function fileIcon(mime: string): LucideIcon {
  if (mime.startsWith('image/')) return FileImage;
  if (mime === 'application/pdf') return FileText;
  return FileIconPlain;
}

export const isImageMime = (mime: string) => mime.startsWith('image/');
