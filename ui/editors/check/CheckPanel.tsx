// The findings of the text check under the toolbar. It loads the dictionary
// when it opens, checks at once (grammar only until the dictionary is there)
// and again after typing pauses, and acts only on a finding it can find
// again in a fresh check, so offsets are always current.

import { useCallback, useEffect, useRef, useState } from 'react';
import { X } from 'lucide-react';
import { loadDictionary, type Dictionary } from './dictionary';
import { KIND_LABELS, type ShownFinding } from './findings';
import './check.css';

export interface CheckPanelProps {
  find: (dictionary: Dictionary | null) => ShownFinding[];
  /** Registers for content changes; returns the unsubscribe. */
  subscribe: (listener: () => void) => () => void;
  onShow: (finding: ShownFinding) => void;
  onApply: (finding: ShownFinding, replacement: string) => void;
  onClose: () => void;
}

export const CHECK_DELAY_MS = 400;

export const FOOTER = {
  loading: 'Indlæser ordlisten…',
  ready: 'Kører kun på din computer. Fanger ikke alle fejl.',
  failed: 'Stavekontrollen kunne ikke indlæses. De øvrige tjek virker.',
} as const;

/** Dictionary findings are ignored by their word, every occurrence at once; others one by one. */
export function ignoreKey(finding: ShownFinding): string {
  if (finding.suggestions) return `ord|${finding.found}`;
  return [finding.id, finding.message, finding.before, finding.found, finding.after].join('|');
}

const sameFinding = (a: ShownFinding, b: ShownFinding) =>
  a.id === b.id && a.message === b.message && a.before === b.before && a.found === b.found && a.after === b.after;

export function countText(count: number): string {
  return count === 0 ? 'Ingen fund' : `${count} fund`;
}

export function CheckPanel({ find, subscribe, onShow, onApply, onClose }: CheckPanelProps) {
  const [dictionary, setDictionary] = useState<Dictionary | null>(null);
  const [status, setStatus] = useState<keyof typeof FOOTER>('loading');
  const [findings, setFindings] = useState<ShownFinding[]>(() => find(null));
  const [ignored, setIgnored] = useState<ReadonlySet<string>>(new Set());
  const latest = useRef({ find, dictionary });
  latest.current = { find, dictionary };

  const refresh = useCallback(() => setFindings(latest.current.find(latest.current.dictionary)), []);

  useEffect(() => {
    let live = true;
    loadDictionary().then(
      (loaded) => {
        if (!live) return;
        setDictionary(loaded);
        setStatus('ready');
      },
      (error: unknown) => {
        console.error(error);
        if (live) setStatus('failed');
      },
    );
    return () => {
      live = false;
    };
  }, []);

  // Again shortly after opening, after the dictionary arrives, and after typing pauses.
  useEffect(() => {
    let timer = setTimeout(refresh, CHECK_DELAY_MS);
    const stop = subscribe(() => {
      clearTimeout(timer);
      timer = setTimeout(refresh, CHECK_DELAY_MS);
    });
    return () => {
      clearTimeout(timer);
      stop();
    };
  }, [subscribe, refresh, dictionary]);

  // Spelling findings checked in the worker arrive a moment after they were asked for.
  useEffect(() => dictionary?.subscribe(refresh), [dictionary, refresh]);

  /** The finding as a fresh check sees it now, or null when it is gone. */
  const fresh = (finding: ShownFinding) => find(dictionary).find((f) => sameFinding(f, finding)) ?? null;
  const act = (finding: ShownFinding, use: (current: ShownFinding) => void) => {
    const current = fresh(finding);
    if (current) use(current);
  };

  const shown = findings.filter((f) => !ignored.has(ignoreKey(f)));

  return (
    <section className="check-panel" aria-label="Tjek">
      <header className="check-panel-header">
        <h2 className="check-panel-title">Tjek</h2>
        <span className="check-panel-count" aria-live="polite">
          {countText(shown.length)}
        </span>
        <button type="button" className="check-panel-close" aria-label="Luk Tjek" title="Luk Tjek" onClick={onClose}>
          <X size={15} aria-hidden />
        </button>
      </header>
      {shown.length > 0 && (
        <ul className="check-panel-list">
          {shown.map((finding) => (
            <FindingRow
              key={finding.id}
              finding={finding}
              dictionary={dictionary}
              onShow={() => act(finding, onShow)}
              onApply={(replacement) => act(finding, (current) => onApply(current, replacement))}
              onIgnore={() => setIgnored((before) => new Set(before).add(ignoreKey(finding)))}
            />
          ))}
        </ul>
      )}
      <footer className="check-panel-footer">{FOOTER[status]}</footer>
    </section>
  );
}

function FindingRow({
  finding, dictionary, onShow, onApply, onIgnore,
}: {
  finding: ShownFinding;
  dictionary: Dictionary | null;
  onShow: () => void;
  onApply: (replacement: string) => void;
  onIgnore: () => void;
}) {
  const suggestions = useSuggestions(finding, dictionary);
  return (
    <li className="check-finding" ref={suggestions.ref}>
      <div className="check-finding-kind">
        {KIND_LABELS[finding.kind]}
        {finding.where ? ` · ${finding.where}` : ''}
      </div>
      <button type="button" className="check-finding-context" title="Vis i teksten" onClick={onShow}>
        {finding.before}
        <mark>{finding.found}</mark>
        {finding.after}
      </button>
      <div className="check-finding-message">{finding.message}</div>
      <div className="check-finding-actions">
        {finding.fix !== undefined && (
          <button type="button" className="check-button check-button-fix" onClick={() => onApply(finding.fix!)}>
            Ret
          </button>
        )}
        {suggestions.list.map((word) => (
          <button type="button" key={word} className="check-button check-button-fix" onClick={() => onApply(word)}>
            {word}
          </button>
        ))}
        <button type="button" className="check-button" onClick={onIgnore}>
          Ignorer
        </button>
      </div>
    </li>
  );
}

/** A dictionary finding's suggestions, asked for once its row is in view (Hunspell's slowest call). */
function useSuggestions(finding: ShownFinding, dictionary: Dictionary | null) {
  const [list, setList] = useState<string[]>(finding.suggestions ?? []);
  const [row, setRow] = useState<HTMLLIElement | null>(null);
  const wanted = finding.suggestions !== undefined && dictionary !== null;
  useEffect(() => {
    if (!wanted || !row) return undefined;
    let live = true;
    const fetch = () => void dictionary!.suggest(finding.found).then((words) => live && setList(words));
    if (typeof IntersectionObserver === 'undefined') {
      fetch();
      return () => {
        live = false;
      };
    }
    const observer = new IntersectionObserver((entries) => {
      if (!entries.some((e) => e.isIntersecting)) return;
      observer.disconnect();
      fetch();
    });
    observer.observe(row);
    return () => {
      live = false;
      observer.disconnect();
    };
  }, [wanted, row, dictionary, finding.found]);
  return { list, ref: setRow };
}
