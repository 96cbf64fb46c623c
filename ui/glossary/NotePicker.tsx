// The dialog that picks a note: a search field over a list of notes, driven
// by the arrow keys, Enter and the mouse.

import { useEffect, useState, type KeyboardEvent } from 'react';
import { classNames } from '../shell/kit/format';
import { LoadError } from '../shell/kit/LoadError';
import { Modal } from '../shell/kit/Modal';
import { SearchField } from '../shell/kit/inputs';
import { tintClass } from '../shell/kit/subjects';
import { findNotes, recentNotes, type PickableNote } from './noteSearch';
import { KindIcon } from '../shell/kit/noteKindIcons';
import './glossary.css';

const SEARCH_DELAY_MS = 120;

export interface NotePickerProps {
  title: string;
  /** The note being edited, never offered. */
  excludeId?: string | null;
  onPick: (note: PickableNote) => void;
  onClose: () => void;
}

export function NotePicker({ title, excludeId, onPick, onClose }: NotePickerProps) {
  const [text, setText] = useState('');
  const [notes, setNotes] = useState<PickableNote[] | null>(null);
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const [attempt, setAttempt] = useState(0);
  const [highlight, setHighlight] = useState(0);

  useEffect(() => {
    let current = true;
    const load = () =>
      (text.trim() ? findNotes(text) : recentNotes()).then(
        (found) => {
          if (!current) return;
          setNotes(found.filter((note) => note.id !== excludeId));
          setFailure(null);
          setHighlight(0);
        },
        (error: unknown) => {
          console.error(error);
          if (current) setFailure({ error });
        },
      );
    const timer = text.trim() ? setTimeout(load, SEARCH_DELAY_MS) : (void load(), undefined);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [text, excludeId, attempt]);

  const list = notes ?? [];
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      setHighlight((index) => Math.min(index + 1, list.length - 1));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setHighlight((index) => Math.max(index - 1, 0));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      if (list[highlight]) onPick(list[highlight]);
    }
  };

  return (
    <Modal open width="lg" title={title} onClose={onClose}>
      <div className="note-picker" onKeyDown={onKeyDown}>
        <SearchField value={text} onChange={setText} placeholder="Søg efter en note…" />
        <div className="note-picker-list" role="listbox" aria-label="Noter">
          {failure && (
            <LoadError title="Noterne kunne ikke hentes" error={failure.error} onRetry={() => setAttempt((n) => n + 1)} compact />
          )}
          {!failure && notes && list.length === 0 && <p className="note-picker-empty">Ingen noter matcher.</p>}
          {!failure &&
            list.map((note, index) => (
              <button
                key={note.id}
                type="button"
                role="option"
                aria-selected={index === highlight}
                className={classNames('list-row', 'list-row-main', 'note-picker-row', index === highlight && 'is-highlighted')}
                onMouseEnter={() => setHighlight(index)}
                onClick={() => onPick(note)}
              >
                <span className={classNames('row-tile', tintClass(note.subjectColor), 'bg-tint', 'text-tint')}>
                  <KindIcon kind={note.kind} />
                </span>
                <span className="row-text">
                  <span className="row-title">{note.title}</span>
                  <span className="row-line">{note.place}</span>
                </span>
              </button>
            ))}
        </div>
      </div>
    </Modal>
  );
}
