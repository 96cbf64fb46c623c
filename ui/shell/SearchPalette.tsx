// The search palette: one field that searches notes, assignments, file texts
// and terms while the student types, and opens the chosen one. The layout
// keeps it mounted and only toggles `open`.

import { Archive, BookA, CornerDownLeft, FileText, Folder, Paperclip, PenLine, Search, type LucideIcon } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type MouseEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useNavigate } from 'react-router-dom';
import { getAttachment } from '../data/attachments';
import type { AttachmentRow } from '../data/orphanAttachments';
import { searchAll, type SearchDocType, type SearchResult } from '../data/search/search';
import { errorText } from './kit/errorText';
import { classNames } from './kit/format';
import { Highlight } from './kit/Highlight';
import { tintClass } from './kit/subjects';
import { useToast } from './kit/toast';
import './searchPalette.css';

export const SEARCH_DELAY_MS = 120;
const RESULT_LIMIT = 30;
/** The user timing entry of each search, for the browser's performance panel. */
export const SEARCH_MEASURE = 'tavrun:search';

const TYPE_ICONS: Readonly<Record<SearchDocType, LucideIcon>> = {
  note: FileText,
  file: Paperclip,
  term: BookA,
  assignment: PenLine,
};

const TYPE_BADGES: Partial<Record<SearchDocType, { label: string; className: string }>> = {
  assignment: { label: 'Opgave', className: 'palette-badge-assignment' },
  file: { label: 'Fil', className: 'palette-badge-file' },
  term: { label: 'Begreb', className: 'palette-badge-term' },
};

function measureSearch(started: number): void {
  try {
    performance.measure(SEARCH_MEASURE, { start: started });
  } catch {
    // An engine without user timing options only misses the entry.
  }
}

/** Draws a file above the page; the attachment viewer lives above the shell, so the entry hands it in. */
export type FileViewer = (attachment: AttachmentRow, onClose: () => void) => ReactNode;

export interface SearchPaletteProps {
  open: boolean;
  onClose: () => void;
  /** Shows a chosen file above its owner's page; without it a file only opens that page. */
  fileViewer?: FileViewer;
}

function ResultRow({
  result,
  selected,
  onHover,
  onOpen,
}: {
  result: SearchResult;
  selected: boolean;
  /** Every mouse move over the row; the palette decides whether it selects. */
  onHover: (event: MouseEvent) => void;
  onOpen: () => void;
}) {
  const ref = useRef<HTMLLIElement>(null);
  const { doc, snippet } = result;
  const Icon = TYPE_ICONS[doc.type];
  const badge = TYPE_BADGES[doc.type];
  const place = [doc.educationName, doc.yearName, doc.subjectName].filter(Boolean).join(' · ');

  useEffect(() => {
    if (selected) ref.current?.scrollIntoView({ block: 'nearest' });
  }, [selected]);

  return (
    <li
      ref={ref}
      role="option"
      aria-selected={selected}
      className={classNames('palette-row', selected && 'is-selected')}
      onMouseMove={onHover}
      onClick={onOpen}
    >
      <span className={classNames('palette-tile', tintClass(doc.subjectColor), 'bg-tint', 'text-tint')}>
        <Icon size={16} strokeWidth={2.2} aria-hidden="true" />
      </span>
      <span className="palette-row-body">
        <span className="palette-row-head">
          <span className="palette-row-title">{doc.title}</span>
          {badge && <span className={classNames('palette-badge', badge.className)}>{badge.label}</span>}
          {doc.archived && (
            <span className="palette-badge palette-badge-archived">
              <Archive size={10} strokeWidth={2.6} aria-hidden="true" />
              Arkiv
            </span>
          )}
        </span>
        <span className="palette-row-place">
          {place}
          {doc.folderPath.length > 0 && (
            <span className="palette-row-folders">
              <Folder size={11} strokeWidth={2.4} aria-hidden="true" />
              {doc.folderPath.join(' / ')}
            </span>
          )}
        </span>
        {snippet.text && (
          <span className="palette-row-snippet">
            <Highlight text={snippet.text} ranges={snippet.ranges} />
          </span>
        )}
      </span>
      {selected && <CornerDownLeft className="palette-row-enter" size={16} aria-hidden="true" />}
    </li>
  );
}

export function SearchPalette({ open, onClose, fileViewer }: SearchPaletteProps) {
  const navigate = useNavigate();
  const toast = useToast();
  const inputRef = useRef<HTMLInputElement>(null);
  const [queryText, setQueryText] = useState('');
  const [results, setResults] = useState<SearchResult[]>([]);
  // The query the results answer; "no results" is only said about that one.
  const [answered, setAnswered] = useState('');
  const [selected, setSelected] = useState(0);
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  // The file chosen last; its viewer stays after the palette has closed, until it is closed itself.
  const [viewing, setViewing] = useState<AttachmentRow | null>(null);
  const latestSearch = useRef(0);
  // Where the pointer was last seen over the list. The browser also sends a
  // mouse move when the list scrolls or fills under a resting pointer; such a
  // move has the same position and must not take the selection from the keys.
  const pointerAt = useRef<{ x: number; y: number } | null>(null);

  useLayoutEffect(() => {
    if (!open) return;
    // An answer to a search from before the palette closed is not for this opening.
    latestSearch.current++;
    setQueryText('');
    setResults([]);
    setAnswered('');
    setFailure(null);
    setSelected(0);
    setBusy(false);
    pointerAt.current = null;
    const previous = document.activeElement as HTMLElement | null;
    const frame = requestAnimationFrame(() => inputRef.current?.focus());
    return () => {
      cancelAnimationFrame(frame);
      // Closed: the focus goes back where it was, so the page underneath is as it was left.
      if (previous?.isConnected && typeof previous.focus === 'function') previous.focus();
    };
  }, [open]);

  useEffect(() => {
    if (!open || !queryText.trim()) return;
    const timer = setTimeout(() => {
      const request = ++latestSearch.current;
      const started = performance.now();
      setBusy(true);
      searchAll(queryText, { limit: RESULT_LIMIT })
        .then((found) => {
          if (request !== latestSearch.current) return;
          setResults(found);
          setFailure(null);
          setAnswered(queryText);
          setSelected(0);
        })
        // A failed search keeps what was shown, says why above it, and the next keystroke tries again.
        .catch((error: unknown) => {
          console.error('Search failed', error);
          if (request === latestSearch.current) setFailure(errorText(error));
        })
        .finally(() => {
          measureSearch(started);
          if (request === latestSearch.current) setBusy(false);
        });
    }, SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [open, queryText]);

  const viewer = viewing && fileViewer ? fileViewer(viewing, () => setViewing(null)) : null;
  if (!open) return <>{viewer}</>;

  const change = (value: string) => {
    setQueryText(value);
    if (!value.trim()) {
      // Emptied: the list goes at once, and an answer still on its way is dropped.
      latestSearch.current++;
      setResults([]);
      setAnswered('');
      setFailure(null);
      setBusy(false);
    }
  };

  const openResult = (result: SearchResult) => {
    onClose();
    navigate(result.doc.href);
    if (result.doc.type !== 'file' || !fileViewer) return;
    // A file gone since the search only opens its owner's page.
    getAttachment(result.doc.id).then(
      (row) => row && setViewing(row),
      (error: unknown) => {
        console.error('Search: the chosen file could not be read', error);
        toast(`Filen kunne ikke åbnes: ${errorText(error)}`, 'error');
      },
    );
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      onClose();
    } else if (event.key === 'Tab') {
      // The field is the palette's one stop: Tab must not reach the page behind it.
      event.preventDefault();
    } else if (event.key === 'ArrowDown') {
      event.preventDefault();
      setSelected((at) => Math.min(at + 1, Math.max(results.length - 1, 0)));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setSelected((at) => Math.max(at - 1, 0));
    } else if (event.key === 'Enter') {
      const result = results[selected];
      if (result) {
        event.preventDefault();
        openResult(result);
      }
    }
  };

  const trimmed = queryText.trim();
  let body;
  if (!trimmed) {
    body = (
      <p className="palette-message">
        Søger på tværs af noter, opgaver, begreber og indholdet i dine PDF-, Word- og PowerPoint-filer — helt offline.
      </p>
    );
  } else if (!busy && answered === queryText && results.length === 0) {
    body = <p className="palette-message">Ingen resultater for “{queryText}”.</p>;
  } else {
    body = (
      <ul className="palette-results" role="listbox" aria-label="Resultater">
        {results.map((result, index) => (
          <ResultRow
            key={`${result.doc.type}:${result.doc.id}`}
            result={result}
            selected={index === selected}
            onHover={(event) => {
              const seen = pointerAt.current;
              pointerAt.current = { x: event.screenX, y: event.screenY };
              if (seen && (seen.x !== event.screenX || seen.y !== event.screenY)) setSelected(index);
            }}
            onOpen={() => openResult(result)}
          />
        ))}
      </ul>
    );
  }

  const palette = createPortal(
    <div
      className="palette-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div className="palette-panel" role="dialog" aria-modal="true" aria-label="Søg i alt">
        <div className="palette-input-row">
          <Search size={20} className="palette-magnifier" aria-hidden="true" />
          <input
            ref={inputRef}
            className="palette-input"
            type="text"
            value={queryText}
            placeholder="Søg i noter, opgaver, filer og begreber…"
            aria-label="Søg i alt"
            autoComplete="off"
            spellCheck={false}
            onChange={(event) => change(event.target.value)}
            onKeyDown={onKeyDown}
          />
          <kbd className="palette-key">Esc</kbd>
        </div>
        <div className="palette-list" aria-busy={busy}>
          {trimmed && failure && (
            <p className="palette-message" role="alert">
              Søgningen mislykkedes: {failure}
            </p>
          )}
          {body}
        </div>
      </div>
    </div>,
    document.body,
  );
  return (
    <>
      {viewer}
      {palette}
    </>
  );
}
