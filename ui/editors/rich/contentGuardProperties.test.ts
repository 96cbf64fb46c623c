// Properties of the rich text's content guard over generated documents:
// nodes, marks and attributes of the schema mixed with ones it does not know
// and with wrong types. The guard never throws; what it lets through the
// editor opens, and the editor's stored form passes the guard again.
// Fixed seed, so a failure is the same on every run.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { checkRichContent } from './richCheck';
import { documentFromContent, serializeDocument } from './richDocument';

const RUNS = { seed: 20270103, numRuns: 200 };

const junk = fc.oneof(fc.constant(null), fc.integer(), fc.string({ maxLength: 3 }), fc.constant([]), fc.constant({}));
const mark = fc.record(
  { type: fc.oneof(fc.constantFrom('bold', 'italic', 'underline', 'strike', 'code', 'link', 'highlight', 'glitter'), junk), attrs: fc.oneof(fc.record({ href: fc.oneof(fc.string({ maxLength: 8 }), junk) }), junk) },
  { requiredKeys: ['type'] },
);
const NODE_TYPES = ['doc', 'paragraph', 'heading', 'text', 'bulletList', 'orderedList', 'listItem', 'taskList', 'taskItem', 'blockquote', 'codeBlock', 'horizontalRule', 'hardBreak', 'image', 'table', 'tableRow', 'tableCell', 'tableHeader', 'video'];
const node: fc.Arbitrary<unknown> = fc.letrec<{ node: unknown }>((tie) => ({
  node: fc.record(
    {
      type: fc.oneof(fc.constantFrom(...NODE_TYPES), junk),
      text: fc.oneof(fc.string({ maxLength: 6 }), junk),
      attrs: fc.oneof(fc.record({ level: fc.oneof(fc.integer({ min: 0, max: 7 }), junk), checked: fc.oneof(fc.boolean(), junk), src: fc.oneof(fc.string({ maxLength: 6 }), junk) }), junk),
      marks: fc.oneof(fc.array(mark, { maxLength: 2 }), junk),
      content: fc.oneof({ depthSize: 'small' }, fc.array(tie('node'), { maxLength: 3 }), junk),
    },
    { requiredKeys: ['type'] },
  ),
})).node;
// Documents the editor writes, so that the guard's passing side is tried as often as its refusals.
const textNode = fc.record(
  { type: fc.constant('text'), text: fc.string({ minLength: 1, maxLength: 6 }), marks: fc.uniqueArray(fc.constantFrom('bold', 'italic', 'underline', 'strike'), { maxLength: 2 }).map((types) => types.map((type) => ({ type }))) },
  { requiredKeys: ['type', 'text'] },
);
const paragraph = fc.array(textNode, { maxLength: 3 }).map((content) => ({ type: 'paragraph', content }));
const block = fc.oneof(
  paragraph,
  fc.tuple(fc.integer({ min: 1, max: 3 }), fc.array(textNode, { maxLength: 2 })).map(([level, content]) => ({ type: 'heading', attrs: { level }, content })),
  fc.array(paragraph, { minLength: 1, maxLength: 2 }).map((items) => ({ type: 'bulletList', content: items.map((p) => ({ type: 'listItem', content: [p] })) })),
  fc.constant({ type: 'horizontalRule' }),
);
const written = fc.array(block, { minLength: 1, maxLength: 4 }).map((content) => ({ type: 'doc', content }));

const stored = fc.oneof(
  written.map((doc) => JSON.stringify(doc)),
  fc.tuple(written, node).map(([doc, extra]) => JSON.stringify({ ...doc, content: [...doc.content, extra] })),
  node.map((n) => JSON.stringify(n)),
  fc.array(node, { maxLength: 3 }).map((content) => JSON.stringify({ type: 'doc', content })),
  fc.string({ maxLength: 20 }),
);

describe('the rich-text content guard over generated documents', () => {
  it('passes some of the generated documents (the property below is not empty)', () => {
    const passed = fc.sample(stored, { seed: RUNS.seed, numRuns: RUNS.numRuns }).filter((json) => checkRichContent(json).ok);
    expect(passed.length).toBeGreaterThan(RUNS.numRuns / 5);
  });

  it('never throws, and what it passes opens and is stored in a form it passes again', () => {
    fc.assert(
      fc.property(stored, (json) => {
        const checked = checkRichContent(json);
        if (!checked.ok) {
          expect(checked.reason.length).toBeGreaterThan(0);
          return;
        }
        const written = serializeDocument(documentFromContent(json));
        expect(checkRichContent(written)).toEqual({ ok: true });
        expect(serializeDocument(documentFromContent(written))).toBe(written);
      }),
      RUNS,
    );
  });
});
