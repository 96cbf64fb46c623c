// Reading the workbook's XML parts with plain patterns, no XML library. Every
// pattern here has single quantifiers over character classes that stop at
// "<" or ">", and a search that finds no end stops the walk, so a hostile
// part of any size is read in time linear in its length. Elements may carry
// a namespace prefix (<x:c>), as other generators write them.

const NAME_PREFIX = '(?:[A-Za-z_][\\w.-]*:)?';

export interface XmlElement {
  /** The text between the name and the closing ">" of the start tag. */
  attrs: string;
  /** The text between the start and the end tag; '' for an empty element. */
  body: string;
}

/**
 * The elements called `name` (any prefix) in `xml`, in order. Elements of
 * that name must not nest, which holds for every element read here.
 */
export function* elements(xml: string, name: string): Generator<XmlElement> {
  // Patterns of its own: a walk may pause while another walk of the same name runs.
  const start = new RegExp(`<${NAME_PREFIX}${name}(?=[\\s/>])([^<>]*)>`, 'g');
  const end = new RegExp(`</${NAME_PREFIX}${name}\\s*>`, 'g');
  for (;;) {
    const open = start.exec(xml);
    if (!open) return;
    const attrs = open[1];
    if (attrs.endsWith('/')) {
      yield { attrs: attrs.slice(0, -1), body: '' };
      continue;
    }
    end.lastIndex = start.lastIndex;
    const close = end.exec(xml);
    if (!close) return;
    yield { attrs, body: xml.slice(start.lastIndex, close.index) };
    start.lastIndex = end.lastIndex;
  }
}

/** The first element called `name`, or undefined. */
export function firstElement(xml: string, name: string): XmlElement | undefined {
  for (const element of elements(xml, name)) return element;
  return undefined;
}

/** `xml` without the elements called `name` (phonetic runs inside a text). */
export function withoutElements(xml: string, name: string): string {
  const start = new RegExp(`<${NAME_PREFIX}${name}(?=[\\s/>])[^<>]*>`, 'g');
  const end = new RegExp(`</${NAME_PREFIX}${name}\\s*>`, 'g');
  let out = '';
  let at = 0;
  for (;;) {
    start.lastIndex = at;
    const open = start.exec(xml);
    if (!open) break;
    out += xml.slice(at, open.index);
    if (open[0].endsWith('/>')) {
      at = start.lastIndex;
      continue;
    }
    end.lastIndex = start.lastIndex;
    const close = end.exec(xml);
    if (!close) return out;
    at = end.lastIndex;
  }
  return out + xml.slice(at);
}

const attributes = new Map<string, RegExp>();

/** The decoded value of the attribute `name` (any prefix) in a start tag's text, or undefined. */
export function attribute(attrs: string, name: string): string | undefined {
  let pattern = attributes.get(name);
  if (!pattern) {
    pattern = new RegExp(`(?:^|\\s)${NAME_PREFIX}${name.replace('.', '\\.')}\\s*=\\s*(?:"([^"]*)"|'([^']*)')`);
    attributes.set(name, pattern);
  }
  const m = pattern.exec(attrs);
  return m ? decodeEntities(m[1] ?? m[2]) : undefined;
}

const NAMED: Readonly<Record<string, string>> = { lt: '<', gt: '>', quot: '"', apos: "'" };

/** Entities decoded, `&amp;` last, so "&amp;lt;" stays the text "&lt;". */
export function decodeEntities(text: string): string {
  if (!text.includes('&')) return text;
  return text
    .replace(/&(lt|gt|quot|apos|#x[0-9a-fA-F]{1,6}|#\d{1,7});/g, (whole, entity: string) => {
      if (entity[0] !== '#') return NAMED[entity];
      const code = entity[1] === 'x' ? parseInt(entity.slice(2), 16) : Number(entity.slice(1));
      return code <= 0x10ffff ? String.fromCodePoint(code) : whole;
    })
    .replace(/&amp;/g, '&');
}

/** The joined text of the `t` elements, phonetic runs left out: a shared or inline string. */
export function runText(xml: string): string {
  let text = '';
  for (const t of elements(withoutElements(xml, 'rPh'), 't')) text += decodeEntities(t.body);
  return text;
}
