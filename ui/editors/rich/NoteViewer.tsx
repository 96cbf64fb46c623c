// A rich-text document shown, not edited. Links follow the editor's rule:
// a plain click never navigates, Ctrl/Cmd+click opens outside.

import { useEffect, useRef } from 'react';
import { EditorContent, useEditor } from '@tiptap/react';
import { useNavigate } from 'react-router-dom';
import { OPEN_NOTE_EVENT, viewerExtensions, type OpenNoteDetail } from './editorBehaviour';
import type { PreviewProps } from '../editorProps';
import { parseContent } from './richDocument';
import './rich.css';

export default function NoteViewer({ json }: PreviewProps) {
  const navigate = useNavigate();
  const wrapper = useRef<HTMLDivElement>(null);
  const editor = useEditor(
    {
      extensions: viewerExtensions(),
      content: parseContent(json),
      editable: false,
      shouldRerenderOnTransaction: false,
      immediatelyRender: false,
      editorProps: { attributes: { class: 'prose-tavrun note-viewer' } },
    },
    [json],
  );

  useEffect(() => {
    const element = wrapper.current;
    if (!element) return undefined;
    const open = (event: Event) => navigate(`/notes/${(event as CustomEvent<OpenNoteDetail>).detail.id}`);
    element.addEventListener(OPEN_NOTE_EVENT, open);
    return () => element.removeEventListener(OPEN_NOTE_EVENT, open);
  }, [navigate]);

  return (
    <div ref={wrapper}>
      <EditorContent editor={editor} />
    </div>
  );
}
