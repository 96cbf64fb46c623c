// What every editor of a note kind accepts, so the note page and the
// assignment page can host any kind. Editors report changes; they never write
// to the database themselves.

import type { PickedFile } from '../data/attachments';

export interface ContentChange {
  /** The new content text, as stored in `note.content_json`. */
  json: string;
  /** Its plain text, as stored in `note.content_text`. */
  text: string;
}

export interface EditorProps {
  itemId: string;
  title: string;
  assignmentId: string | null;
  /** The stored content ('' for a new note); read once, when the editor mounts. */
  initialJson: string;
  onChange: (change: ContentChange) => void;
  /** Stores an image file as an attachment of the note and answers its id; absent until attachments exist. */
  onUploadImage?: (file: PickedFile) => Promise<string>;
}

export interface PreviewProps {
  json: string;
}
