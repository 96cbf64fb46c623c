// What the rich text accepts: a document that the editor's own schema can
// build and check node by node, marks included.

import { Node as PMNode } from '@tiptap/pm/model';
import { cutText } from '../../data/textCut';
import { checkContent, type CheckResult } from '../contentGuard';
import { richSchema } from './richDocument';

const REASON_DETAIL_MAX = 120;

function unknownElementsReason(detail: string): string {
  const inner = detail ? ` (${cutText(detail, REASON_DETAIL_MAX)})` : '';
  return `Teksten indeholder elementer, denne version af TAVRUN ikke kender${inner}. Den er måske lavet i en nyere version.`;
}

/** Builds the document of the schema and checks every node's content and marks; the first misfit is the reason. */
function richStructure(value: Record<string, unknown>): string | null {
  try {
    const schema = richSchema();
    const doc = PMNode.fromJSON(schema, value);
    if (doc.type !== schema.topNodeType) throw new RangeError(`Expected a ${schema.topNodeType.name} at the root, got ${doc.type.name}`);
    doc.check();
    return null;
  } catch (error) {
    return unknownElementsReason(error instanceof Error ? error.message : '');
  }
}

export function checkRichContent(json: string | null | undefined): CheckResult {
  return checkContent(richStructure, json);
}
