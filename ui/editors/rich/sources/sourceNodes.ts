// The live views of citations and the reference list: a citation shows the
// in-text citation of its source as the library holds it now (its stored
// label only once the source is gone), and the reference list shows the
// sources the document cites, in reference-list order.

import type { Editor } from '@tiptap/core';
import type { Node as PMNode } from '@tiptap/pm/model';
import { EDIT_CITATION_EVENT, type EditCitationDetail } from '../citations';
import { Bibliography, BIBLIOGRAPHY_TEXT, Citation } from '../richNodes';
import type { SourceRow } from '../../../data/sources';
import { inTextCitation, referenceRuns, referenceText, sortSources } from './apa';
import { loadSources, sourceCache } from './sourceCache';
import './sources.css';

export const MISSING_SOURCE_TITLE = 'Kilden findes ikke længere i dit kildebibliotek';
export const EMPTY_BIBLIOGRAPHY_TEXT = 'Listen udfyldes automatisk med de kilder, du henviser til i teksten.';
const NO_LABEL = '(kilde)';

/** The ids of the document's citations in document order, each once, empties left out. */
export function citedSourceIds(doc: PMNode): string[] {
  const ids = new Set<string>();
  doc.descendants((node) => {
    if (node.type.name === 'citation' && node.attrs.source) ids.add(node.attrs.source as string);
    return true;
  });
  return [...ids];
}

/** The cited sources the library still holds, in reference-list order. */
export function citedSources(ids: readonly string[], lookup: (id: string) => SourceRow | undefined): SourceRow[] {
  return sortSources(ids.map(lookup).filter((row): row is SourceRow => row !== undefined));
}

export const LiveCitation = Citation.extend({
  addNodeView() {
    return ({ node, getPos, editor }) => {
      let current = node;
      const dom = document.createElement('span');
      dom.className = 'citation';
      dom.setAttribute('data-citation', '');
      dom.contentEditable = 'false';
      const draw = () => {
        const { source, page, label } = current.attrs as { source: string; page: string; label: string };
        dom.setAttribute('data-source', source);
        const row = sourceCache.get(source);
        const missing = !row && sourceCache.loaded;
        dom.textContent = row ? inTextCitation(row, page) : label || NO_LABEL;
        dom.title = row ? referenceText(row) : missing ? MISSING_SOURCE_TITLE : '';
        dom.classList.toggle('citation-missing', missing);
      };
      draw();
      const stop = sourceCache.subscribe(draw);
      void loadSources();
      dom.addEventListener('dblclick', (event) => {
        const pos = typeof getPos === 'function' ? getPos() : undefined;
        if (!editor.isEditable || pos === undefined) return;
        event.preventDefault();
        const detail: EditCitationDetail = { pos, page: current.attrs.page, source: current.attrs.source };
        dom.dispatchEvent(new CustomEvent(EDIT_CITATION_EVENT, { bubbles: true, detail }));
      });
      return {
        dom,
        update: (next) => {
          if (next.type !== current.type) return false;
          current = next;
          draw();
          return true;
        },
        destroy: stop,
        ignoreMutation: () => true,
        stopEvent: (event) => event.type === 'dblclick',
      };
    };
  },
});

function drawEntries(list: HTMLElement, sources: SourceRow[]) {
  list.replaceChildren();
  if (sources.length === 0) {
    const empty = document.createElement('p');
    empty.className = 'bibliography-empty';
    empty.textContent = EMPTY_BIBLIOGRAPHY_TEXT;
    list.append(empty);
    return;
  }
  for (const source of sources) {
    const entry = document.createElement('p');
    entry.className = 'bibliography-entry';
    for (const run of referenceRuns(source)) {
      if (run.italic) {
        const em = document.createElement('em');
        em.textContent = run.text;
        entry.append(em);
      } else {
        entry.append(run.text);
      }
    }
    list.append(entry);
  }
}

export const LiveBibliography = Bibliography.extend({
  addNodeView() {
    return ({ editor }: { editor: Editor }) => {
      const dom = document.createElement('div');
      dom.className = 'bibliography';
      dom.setAttribute('data-bibliography', '');
      dom.contentEditable = 'false';
      const heading = document.createElement('h2');
      heading.textContent = BIBLIOGRAPHY_TEXT;
      const list = document.createElement('div');
      dom.append(heading, list);
      // Rebuilt only when what it shows would differ: typing elsewhere leaves it be.
      let shown: string | null = null;
      const draw = () => {
        const sources = citedSources(citedSourceIds(editor.state.doc), sourceCache.get);
        const key = sources.map((row) => `${row.id}@${row.updated_at}`).join('|');
        if (key === shown) return;
        shown = key;
        drawEntries(list, sources);
      };
      const redrawAll = () => {
        shown = null;
        draw();
      };
      draw();
      const stop = sourceCache.subscribe(redrawAll);
      editor.on('update', draw);
      void loadSources();
      return {
        dom,
        update: (next) => next.type.name === 'bibliography',
        destroy: () => {
          stop();
          editor.off('update', draw);
        },
        ignoreMutation: () => true,
      };
    };
  },
});

/**
 * Puts a reference list at the selection with a new empty paragraph after it,
 * the caret in that paragraph: the list itself cannot hold the caret, and a
 * list left selected would be replaced by the next letter typed.
 */
export function insertBibliography(editor: Editor): void {
  editor
    .chain()
    .focus()
    .insertContent([{ type: 'bibliography' }, { type: 'paragraph' }])
    .run();
}

/** The source ids cited in parsed rich text, in document order, each once. */
export function citedInContent(root: unknown): string[] {
  const ids = new Set<string>();
  const walk = (node: unknown) => {
    if (!node || typeof node !== 'object') return;
    const { type, attrs, content } = node as { type?: unknown; attrs?: { source?: unknown }; content?: unknown };
    if (type === 'citation' && typeof attrs?.source === 'string' && attrs.source) ids.add(attrs.source);
    if (Array.isArray(content)) content.forEach(walk);
  };
  walk(root);
  return [...ids];
}

/** The source ids cited in stored rich text, read without building the document; unreadable text cites nothing. */
export function citedInStoredContent(json: string): string[] {
  try {
    return citedInContent(JSON.parse(json));
  } catch {
    return [];
  }
}
