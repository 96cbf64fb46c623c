// One part of an assignment in its editor: read once, saved by its own
// autosave. The page builds a new one for every part shown (keyed by the
// note), so a save pending in one part can only ever reach that part; the
// page still flushes it before it shows another.

import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { ExternalLink } from 'lucide-react';
import { addAttachment, type PickedFile } from '../../data/attachments';
import { getNote, saveNoteContent, type NoteRow } from '../../data/notes';
import { ContentGuard } from '../../editors/ContentGuard';
import type { ContentChange } from '../../editors/editorProps';
import { editorFor, EditorSuspense } from '../../editors/registry';
import { RichEditor } from '../../editors/rich/RichEditor';
import { TagEditor } from '../../editors/TagEditor';
import { useAutosave, type AutosaveStatus } from '../../shell/autosave';
import { Button } from '../../shell/kit/Button';
import { LoadError } from '../../shell/kit/LoadError';
import { PageSpinner } from '../../shell/kit/page';

export const ASSIGNMENT_PLACEHOLDER = 'Skriv din opgave her…';

export interface PartEditorProps {
  noteId: string;
  assignmentId: string;
  title: string;
  /** The page's way to save this part before it leaves it; null once the part is gone. */
  onFlush: (flush: (() => Promise<void>) | null) => void;
  /** The part's save status, and why its save failed when the failure says so. */
  onStatus: (status: AutosaveStatus, failure: string | null) => void;
  /** Each change, with its plain text read only when asked for. */
  onChange: (change: ContentChange) => void;
  onCaretText: (text: string) => void;
  /** Saves everything pending on the page, before leaving it. */
  flushAll: () => Promise<unknown>;
}

type Read = { state: 'loading' } | { state: 'failed'; error: unknown } | { state: 'missing' } | { state: 'ready'; note: NoteRow };

export function PartEditor(props: PartEditorProps) {
  const { noteId, onChange } = props;
  const [read, setRead] = useState<Read>({ state: 'loading' });
  const [attempt, setAttempt] = useState(0);

  useEffect(() => {
    let current = true;
    getNote(noteId).then(
      (note) => {
        if (!current) return;
        setRead(note ? { state: 'ready', note } : { state: 'missing' });
        // The stored plain text is the related search's whole text until the first change.
        if (note) onChange({ json: note.content_json, text: note.content_text });
      },
      (error: unknown) => current && setRead({ state: 'failed', error }),
    );
    return () => {
      current = false;
    };
    // The note is read once per part; onChange is the page's stable handler.
  }, [noteId, attempt, onChange]);

  if (read.state === 'loading') return <PageSpinner />;
  if (read.state === 'failed') {
    return <LoadError title="Teksten kunne ikke indlæses" error={read.error} onRetry={() => setAttempt((n) => n + 1)} />;
  }
  if (read.state === 'missing') return <p className="field-note">Delen findes ikke længere.</p>;
  return <LoadedPart {...props} note={read.note} />;
}

function LoadedPart({ note, assignmentId, title, onFlush, onStatus, onChange, onCaretText, flushAll }: PartEditorProps & { note: NoteRow }) {
  const navigate = useNavigate();
  const save = useAutosave((change: ContentChange) => saveNoteContent(note.id, change.json, change.text));
  const entry = editorFor(note.kind);

  useEffect(() => {
    onFlush(save.flush);
    return () => onFlush(null);
  }, [onFlush, save.flush]);
  useEffect(() => onStatus(save.status, save.failure), [onStatus, save.status, save.failure]);

  const change = (next: ContentChange) => {
    save.schedule(next);
    onChange(next);
  };
  const upload = async (file: PickedFile) => (await addAttachment('note', note.id, file)).id;

  return (
    <div className="part-editor">
      <EditorSuspense>
        <ContentGuard check={entry.checkContent} json={note.content_json}>
          {entry.richText ? (
            <RichEditor
              initialJson={note.content_json}
              onChange={change}
              onUploadImage={upload}
              onSelectionText={onCaretText}
              placeholder={ASSIGNMENT_PLACEHOLDER}
              toolbarClassName="rich-toolbar-sticky"
              assignmentId={assignmentId}
              noteId={note.id}
            />
          ) : (
            <entry.Editor
              itemId={note.id}
              title={title}
              assignmentId={assignmentId}
              initialJson={note.content_json}
              onChange={change}
              onUploadImage={upload}
            />
          )}
        </ContentGuard>
      </EditorSuspense>
      <div className="part-editor-foot">
        <TagEditor noteId={note.id} />
        <Button
          variant="ghost"
          size="sm"
          icon={<ExternalLink size={14} aria-hidden />}
          onClick={async () => {
            await flushAll();
            navigate(`/notes/${note.id}`);
          }}
        >
          Åbn for sig
        </Button>
      </div>
    </div>
  );
}
