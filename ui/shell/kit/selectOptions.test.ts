// A select's options keep its current value: added when missing, not twice when present.
import { describe, expect, it } from 'vitest';
import { withCurrentOption } from './selectOptions';

const kinds = [{ value: 'book', label: 'Bog' }, { value: 'web', label: 'Hjemmeside' }];

describe('withCurrentOption', () => {
  it.each([
    ['a listed value adds nothing', 'web', undefined, kinds],
    ['an unlisted value is kept at the end', 'podcast', 'Andet (podcast)', [...kinds, { value: 'podcast', label: 'Andet (podcast)' }]],
    ['an empty value is kept too', '', undefined, [...kinds, { value: '', label: '' }]],
  ])('%s', (_name, current, label, expected) => {
    expect(withCurrentOption(kinds, current, label)).toEqual(expected);
  });
});
