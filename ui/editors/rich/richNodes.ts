// The four atoms of our own in rich text: citations, the reference list
// placeholder, links to other notes and algebra lines. Their attribute order
// is part of the stored format (a note link's `note` comes first, so the
// back-link search can find it), and each has an HTML form for pasting and
// imports and a text form for the plain text.

import { Node } from '@tiptap/core';

export const BIBLIOGRAPHY_TEXT = 'Litteraturliste';

/** An attribute with a default, read from a data attribute, never rendered by itself. */
function dataAttribute(name: string, fallback = '') {
  return {
    default: fallback,
    parseHTML: (element: HTMLElement) => element.getAttribute(name) ?? fallback,
    renderHTML: () => ({}),
  };
}

function elementText(element: HTMLElement): string {
  return element.textContent ?? '';
}

/** The calculation's text: '' without an expression; "=" results follow after one space, others after an arrow. */
export function mathDisplayText(expr: string, result: string): string {
  if (!expr) return '';
  if (!result) return expr;
  if (result.startsWith('=')) return `${expr} ${result}`;
  return `${expr}  ⇒  ${result}`;
}

export const Citation = Node.create({
  name: 'citation',
  group: 'inline',
  inline: true,
  atom: true,
  selectable: true,

  addAttributes() {
    return {
      source: dataAttribute('data-source'),
      page: dataAttribute('data-page'),
      label: { default: '', parseHTML: elementText, renderHTML: () => ({}) },
    };
  },

  parseHTML() {
    return [{ tag: 'span[data-citation]' }];
  },

  renderHTML({ node }) {
    return [
      'span',
      { 'data-citation': '', 'data-source': node.attrs.source, 'data-page': node.attrs.page, class: 'citation' },
      node.attrs.label,
    ];
  },

  renderText({ node }) {
    return node.attrs.label;
  },
});

export const Bibliography = Node.create({
  name: 'bibliography',
  group: 'block',
  atom: true,
  selectable: true,

  parseHTML() {
    return [{ tag: 'div[data-bibliography]' }];
  },

  renderHTML() {
    return ['div', { 'data-bibliography': '' }, BIBLIOGRAPHY_TEXT];
  },

  renderText() {
    return BIBLIOGRAPHY_TEXT;
  },
});

export const NoteLink = Node.create({
  name: 'noteLink',
  group: 'inline',
  inline: true,
  atom: true,
  selectable: true,

  addAttributes() {
    return {
      note: dataAttribute('data-note'),
      label: { default: '', parseHTML: elementText, renderHTML: () => ({}) },
    };
  },

  parseHTML() {
    return [{ tag: 'span[data-note-link]' }];
  },

  renderHTML({ node }) {
    return ['span', { 'data-note-link': '', 'data-note': node.attrs.note, class: 'note-link' }, node.attrs.label];
  },

  renderText({ node }) {
    return node.attrs.label;
  },
});

export const MathCalc = Node.create({
  name: 'mathCalc',
  group: 'block',
  atom: true,
  selectable: true,

  addAttributes() {
    return {
      expr: dataAttribute('data-expr'),
      result: dataAttribute('data-result'),
      ok: {
        default: true,
        parseHTML: (element: HTMLElement) => element.getAttribute('data-ok') !== 'false',
        renderHTML: () => ({}),
      },
    };
  },

  parseHTML() {
    return [{ tag: 'div[data-math-calc]' }];
  },

  renderHTML({ node }) {
    const { expr, result, ok } = node.attrs;
    return [
      'div',
      { 'data-math-calc': '', 'data-expr': expr, 'data-result': result, 'data-ok': String(ok), class: 'math-calc' },
      mathDisplayText(expr, result),
    ];
  },

  renderText({ node }) {
    return mathDisplayText(node.attrs.expr, node.attrs.result);
  },
});
