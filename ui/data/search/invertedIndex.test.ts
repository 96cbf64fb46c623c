// Document frequencies and the sorted term list after a field is replaced:
// words kept, dropped and added, read before and after the change, with a
// word held in two fields counted once, and a document removed.
import { describe, expect, it } from 'vitest';
import { InvertedIndex } from './invertedIndex';

const TITLE = 0;
const BODY = 3;

function frequencies(index: InvertedIndex, terms: string[]) {
  return terms.map((term) => {
    const id = index.liveId(term);
    return id === undefined ? 0 : index.documentFrequency(id);
  });
}

describe('InvertedIndex after a field is replaced', () => {
  it('keeps the frequencies of kept words and follows the dropped and added ones', () => {
    const index = new InvertedIndex();
    const a = index.addDocument();
    const b = index.addDocument();
    const aBody = index.fieldTerms(['musik', 'barok', 'wien'], 'musik barok wien');
    index.setField(a, BODY, undefined, aBody);
    index.setField(b, BODY, undefined, index.fieldTerms(['musik', 'wien'], 'musik wien'));
    index.setField(b, TITLE, undefined, index.fieldTerms(['musik'], 'musik'));
    index.commit();
    expect(frequencies(index, ['musik', 'barok', 'wien', 'mozart'])).toEqual([2, 1, 2, 0]);

    index.setField(a, BODY, aBody, index.fieldTerms(['musik', 'wien', 'mozart', 'mozart'], 'musik wien mozart mozart'));
    index.commit();
    expect(frequencies(index, ['musik', 'barok', 'wien', 'mozart'])).toEqual([2, 0, 2, 1]);
    expect(index.sorted).toEqual(['mozart', 'musik', 'wien']);

    index.removeDocument(b, [index.fieldTerms(['musik'], 'musik'), undefined, undefined, index.fieldTerms(['musik', 'wien'], 'musik wien')]);
    index.commit();
    expect(frequencies(index, ['musik', 'wien', 'mozart'])).toEqual([1, 1, 1]);
  });
});
