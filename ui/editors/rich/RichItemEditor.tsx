// The registry's editor for notes and documents: the rich-text editor with
// the note's placeholder and a toolbar that stays in view while scrolling.

import type { EditorProps } from '../editorProps';
import { RichEditor } from './RichEditor';

export const NOTE_PLACEHOLDER = 'Skriv dine noter her… Brug værktøjslinjen til overskrifter, lister og billeder.';

export default function RichItemEditor({ itemId, assignmentId, initialJson, onChange, onUploadImage }: EditorProps) {
  return (
    <RichEditor
      initialJson={initialJson}
      onChange={onChange}
      onUploadImage={onUploadImage}
      placeholder={NOTE_PLACEHOLDER}
      toolbarClassName="rich-toolbar-sticky"
      noteId={itemId}
      assignmentId={assignmentId}
    />
  );
}
