// A starting structure as stored rich text: a level-2 heading per entry,
// each followed by an empty paragraph.
import { describe, expect, it } from 'vitest';
import { STRUCTURES, structureJson } from './structures';

describe('structureJson', () => {
  it('gives the headings of "Referat" in order, each with an empty paragraph after it', () => {
    const referat = STRUCTURES.find((structure) => structure.id === 'referat')!;
    const heading = (text: string) => `{"type":"heading","attrs":{"level":2},"content":[{"type":"text","text":"${text}"}]},{"type":"paragraph"}`;
    expect(structureJson(referat)).toBe(
      `{"type":"doc","content":[${heading('Formål')},${heading('Hovedpunkter')},${heading('Beslutninger og opfølgning')}]}`,
    );
  });
});
