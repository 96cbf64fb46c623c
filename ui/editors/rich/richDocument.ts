// Rich-text documents as stored: reading the content text, writing the
// compact JSON (the key order is the framework's: type, attrs, content, marks;
// text nodes type, marks, text), the plain text, and HTML from outside, which
// is read with DOMParser into a detached document and never put into the
// live page.

import { getSchema, getText, getTextSerializersFromSchema, type JSONContent } from '@tiptap/core';
import { DOMParser as SchemaParser, Node as PMNode, type Schema, type Slice } from '@tiptap/pm/model';
import { richExtensions } from './richExtensions';

/** The document of a new note: one empty paragraph. */
export const EMPTY_DOCUMENT_JSON = '{"type":"doc","content":[{"type":"paragraph"}]}';

export const BLOCK_SEPARATOR = '\n';

let schema: Schema | null = null;

/** The schema of rich text, built once per window from the extension list. */
export function richSchema(): Schema {
  schema ??= getSchema(richExtensions());
  return schema;
}

function emptyDocument(): JSONContent {
  return JSON.parse(EMPTY_DOCUMENT_JSON) as JSONContent;
}

/**
 * The stored text as a JSON tree: '' or missing is the empty document, and
 * so is text that is not JSON (the content guard keeps such content away
 * from every editor, so nothing is saved over it).
 */
export function parseContent(text: string | null | undefined): JSONContent {
  if (!text || !text.trim()) return emptyDocument();
  try {
    return JSON.parse(text) as JSONContent;
  } catch {
    return emptyDocument();
  }
}

/** The document of the schema; throws when a node, mark or content does not fit it. */
export function documentFromContent(text: string | null | undefined): PMNode {
  const node = PMNode.fromJSON(richSchema(), parseContent(text));
  node.check();
  return node;
}

/** The stored form: compact JSON, no white space. */
export function serializeDocument(doc: PMNode): string {
  return JSON.stringify(doc.toJSON());
}

const serializers = new WeakMap<Schema, ReturnType<typeof getTextSerializersFromSchema>>();

/** The plain text: each block after the first starts on a new line; atoms give their text. */
export function plainText(doc: PMNode): string {
  const own = doc.type.schema;
  let textSerializers = serializers.get(own);
  if (!textSerializers) {
    textSerializers = getTextSerializersFromSchema(own);
    serializers.set(own, textSerializers);
  }
  return getText(doc, { blockSeparator: BLOCK_SEPARATOR, textSerializers });
}

/** HTML as a detached document body; nothing in it runs or loads. */
export function htmlBody(html: string): HTMLElement {
  return new window.DOMParser().parseFromString(html, 'text/html').body;
}

/** A piece of HTML as a slice of `target`'s schema, for pasting. */
export function htmlToSlice(html: string, target: Schema = richSchema()): Slice {
  return SchemaParser.fromSchema(target).parseSlice(htmlBody(html));
}

/** A whole HTML text as a document (imports). */
export function htmlToDocument(html: string, target: Schema = richSchema()): PMNode {
  return SchemaParser.fromSchema(target).parse(htmlBody(html));
}
