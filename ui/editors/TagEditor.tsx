// The tags of one note, edited in place: chips with a remove button, an
// input that adds on Enter or a comma, and suggestions from the tags in use.

import { useState, type KeyboardEvent } from 'react';
import { Hash, X } from 'lucide-react';
import { addTagToNote, listAllTags, listNoteTags, removeTagFromNote, TAG_NAME_MAX } from '../data/tags';
import { useLiveQuery } from '../data/useLiveQuery';
import { LoadError } from '../shell/kit/LoadError';
import { useAction } from '../shell/kit/useAction';

const SUGGESTION_COUNT = 5;

export function TagEditor({ noteId }: { noteId: string }) {
  const [input, setInput] = useState('');
  const run = useAction();
  const noteTags = useLiveQuery(() => listNoteTags(noteId), [noteId]);
  const tags = noteTags.data ?? [];
  const { data: allTags = [] } = useLiveQuery(() => listAllTags(), []);

  const typed = input.trim().replace(/^#/, '').toLocaleLowerCase('da');
  const own = new Set(tags.map((tag) => tag.id));
  const suggestions = input.trim()
    ? allTags
        .filter((tag) => !own.has(tag.id) && tag.name.toLocaleLowerCase('da').startsWith(typed))
        .slice(0, SUGGESTION_COUNT)
    : [];

  const add = run((name: string) => addTagToNote(noteId, name));
  const remove = run((tagId: string) => removeTagFromNote(noteId, tagId));

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' || event.key === ',') {
      event.preventDefault();
      const name = input;
      setInput('');
      if (name.trim()) void add(name);
    } else if (event.key === 'Backspace' && input === '' && tags.length > 0) {
      void remove(tags[tags.length - 1].id);
    }
  };

  return (
    <div className="tag-editor">
      {noteTags.error && (
        <LoadError title="Notens tags kunne ikke indlæses" error={noteTags.error} onRetry={noteTags.reload} compact />
      )}
      {tags.map((tag) => (
        <span key={tag.id} className="tag-chip">
          #{tag.name}
          <button type="button" className="tag-chip-remove" aria-label={`Fjern tag ${tag.name}`} onClick={() => void remove(tag.id)}>
            <X size={12} aria-hidden />
          </button>
        </span>
      ))}
      <span className="tag-input-wrap">
        <Hash size={14} aria-hidden className="tag-input-icon" />
        <input
          className="tag-input"
          value={input}
          placeholder="Tilføj tag"
          aria-label="Tilføj tag"
          maxLength={TAG_NAME_MAX}
          onChange={(event) => setInput(event.target.value)}
          onKeyDown={onKeyDown}
        />
        {suggestions.length > 0 && (
          <span className="tag-suggestions" role="listbox" aria-label="Forslag">
            {suggestions.map((tag) => (
              <button
                key={tag.id}
                type="button"
                role="option"
                aria-selected={false}
                className="tag-suggestion"
                onMouseDown={(event) => {
                  event.preventDefault();
                  setInput('');
                  void add(tag.name);
                }}
              >
                #{tag.name}
              </button>
            ))}
          </span>
        )}
      </span>
    </div>
  );
}
