// What the program adds to the framework's editing: links that open only on
// Ctrl/Cmd+click (never in the window), "[[" for a note link, pasted HTML
// read with DOMParser under the schema's rules, pictures pasted or dropped,
// and the views of note links (live titles) and citations. The viewer uses
// the link rule and the views.

import { Extension, type Extensions } from '@tiptap/core';
import type { Node as PMNode } from '@tiptap/pm/model';
import { NodeSelection, Plugin, PluginKey, TextSelection } from '@tiptap/pm/state';
import type { EditorView } from '@tiptap/pm/view';
import { htmlToSlice } from './richDocument';
import { DEFAULT_PLACEHOLDER, richExtensions } from './richExtensions';
import { NoteLink } from './richNodes';
import { LiveBibliography, LiveCitation } from './sources/sourceNodes';
import { isImageFile } from '../../attachments/imageFiles';
import { ShownImage } from './imageView';
import { MathCalcWithView } from '../abc/mathCalcView';
import { watchNoteTitle } from './noteTitles';
import { openLink } from '../openLink';
import type { PickedFile } from '../../data/attachments';

export const PICK_LINK_EVENT = 'tavrun:pick-link';
export const OPEN_NOTE_EVENT = 'tavrun:open-note';

export interface OpenNoteDetail {
  id: string;
}

export const MISSING_NOTE_TITLE = 'Noten findes ikke længere';

/** Where a picture goes: at `pos`, or after its text block when `pos` lies inside the block's text. */
export function imageInsertPosition(doc: PMNode, pos: number): number {
  const $pos = doc.resolve(Math.max(0, Math.min(pos, doc.content.size)));
  if (!$pos.parent.isTextblock) return $pos.pos;
  return $pos.parentOffset > 0 ? $pos.after() : $pos.before();
}

/**
 * Puts a stored picture in where `imageInsertPosition` says and answers the
 * position after it. The selection moves behind it (into the next text block,
 * or onto the picture when none follows), so the next picture at the
 * selection lands after this one.
 */
export function insertImage(view: EditorView, attachment: string, alt: string, pos: number): number {
  const { state } = view;
  const where = imageInsertPosition(state.doc, pos);
  const node = state.schema.nodes.image.create({ attachment, alt });
  const tr = state.tr.insert(where, node);
  const end = where + node.nodeSize;
  if (tr.doc.nodeAt(where)?.type === node.type) {
    const next = tr.doc.resolve(end).nodeAfter;
    tr.setSelection(next?.isTextblock ? TextSelection.create(tr.doc, end + 1) : NodeSelection.create(tr.doc, where));
  }
  view.dispatch(tr.scrollIntoView());
  return end;
}

/** Uploads the pictures one after the other and puts each in at the position, in order. */
async function insertImages(view: EditorView, files: File[], at: number, upload: (file: File) => Promise<string>) {
  let pos = at;
  for (const file of files) {
    try {
      const attachment = await upload(file);
      if (view.isDestroyed) return;
      pos = insertImage(view, attachment, file.name, pos);
    } catch (error) {
      console.error(error);
    }
  }
}

function imageFiles(list: FileList | null | undefined): File[] {
  return [...(list ?? [])].filter(isImageFile);
}

/** True when the event's target lies in a link of this view; the plain click must not follow it. */
function handleLinkClick(view: EditorView, event: MouseEvent): boolean {
  const link = (event.target as Element | null)?.closest?.('a[href]');
  if (!link || !view.dom.contains(link)) return false;
  event.preventDefault();
  // A link whose address was refused when it was stored keeps an empty href: it opens nothing.
  const href = link.getAttribute('href');
  if (href && (event.ctrlKey || event.metaKey)) openLink(href);
  return false;
}

/** Links never navigate the window: Ctrl/Cmd+click opens them outside. For the editor and the viewer. */
export const LinkClicks = Extension.create({
  name: 'linkClicks',
  addProseMirrorPlugins() {
    return [
      new Plugin({
        key: new PluginKey('linkClicks'),
        props: { handleDOMEvents: { click: handleLinkClick, auxclick: handleLinkClick } },
      }),
    ];
  },
});

/** The note link shown with the linked note's current title; a missing note is marked and opens nothing. */
export const LiveNoteLink = NoteLink.extend({
  addNodeView() {
    return ({ node }) => {
      const dom = document.createElement('span');
      dom.className = 'note-link';
      dom.setAttribute('data-note-link', '');
      dom.setAttribute('data-note', node.attrs.note);
      let missing = false;
      const show = (title: string | null) => {
        missing = title === null;
        dom.textContent = title ?? node.attrs.label;
        dom.classList.toggle('note-link-missing', missing);
        dom.title = missing ? MISSING_NOTE_TITLE : `Åbn “${title}”`;
      };
      dom.textContent = node.attrs.label;
      dom.title = `Åbn “${node.attrs.label}”`;
      const stop = watchNoteTitle(node.attrs.note, show);
      dom.addEventListener('click', (event) => {
        if (missing || event.button !== 0) return;
        event.preventDefault();
        dom.dispatchEvent(new CustomEvent<OpenNoteDetail>(OPEN_NOTE_EVENT, { bubbles: true, detail: { id: node.attrs.note } }));
      });
      return { dom, destroy: stop, ignoreMutation: () => true };
    };
  },
});

export interface EditingOptions {
  onUploadImage?: (file: PickedFile) => Promise<string>;
}

/** Typing, pasting and dropping in the editor. */
const Editing = Extension.create<EditingOptions>({
  name: 'editing',
  addOptions() {
    return { onUploadImage: undefined };
  },
  addProseMirrorPlugins() {
    const upload = () => this.options.onUploadImage;
    return [
      new Plugin({
        key: new PluginKey('editing'),
        props: {
          handleTextInput(view, from, to, text) {
            if (text !== '[' || from !== to || from < 2) return false;
            const { state } = view;
            const $from = state.doc.resolve(from);
            if ($from.parent.type.spec.code || !$from.parent.isTextblock) return false;
            if ($from.parentOffset < 1 || state.doc.textBetween(from - 1, from) !== '[') return false;
            view.dispatch(state.tr.delete(from - 1, from));
            view.dom.dispatchEvent(new CustomEvent(PICK_LINK_EVENT, { bubbles: true }));
            return true;
          },
          handlePaste(view, event) {
            const uploadImage = upload();
            const images = imageFiles(event.clipboardData?.files);
            if (images.length > 0 && uploadImage) {
              void insertImages(view, images, view.state.selection.to, uploadImage);
              return true;
            }
            const html = event.clipboardData?.getData('text/html');
            // In code the framework pastes the plain text, as it should.
            if (!html || view.state.selection.$from.parent.type.spec.code) return false;
            const slice = htmlToSlice(html, view.state.schema);
            view.dispatch(view.state.tr.replaceSelection(slice).scrollIntoView().setMeta('paste', true).setMeta('uiEvent', 'paste'));
            return true;
          },
          handleDrop(view, event, _slice, moved) {
            const uploadImage = upload();
            if (moved || !uploadImage) return false;
            const images = imageFiles(event.dataTransfer?.files);
            if (images.length === 0) return false;
            event.preventDefault();
            const point = view.posAtCoords({ left: event.clientX, top: event.clientY });
            void insertImages(view, images, point?.pos ?? view.state.selection.to, uploadImage);
            return true;
          },
        },
      }),
    ];
  },
});

/** The same extension list with the editor's own views of note links, citations, the reference list and pictures. */
function withViews(extensions: Extensions): Extensions {
  const views: Record<string, Extensions[number]> = {
    noteLink: LiveNoteLink,
    citation: LiveCitation,
    bibliography: LiveBibliography,
    image: ShownImage,
    mathCalc: MathCalcWithView,
  };
  return extensions.map((extension) => views[extension.name] ?? extension);
}

/** The editor's extensions: the stored format's list, the live views and the editing rules. */
export function editorExtensions(placeholder = DEFAULT_PLACEHOLDER, options: EditingOptions = {}): Extensions {
  return [...withViews(richExtensions(placeholder)), LinkClicks, Editing.configure(options)];
}

/** The viewer's extensions: the same format, live note links, links that never navigate. */
export function viewerExtensions(): Extensions {
  return [...withViews(richExtensions()), LinkClicks];
}
