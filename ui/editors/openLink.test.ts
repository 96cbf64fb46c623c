// Addresses as they are opened outside the program.
import { describe, expect, it } from 'vitest';
import { externalAddress } from './openLink';

describe('externalAddress', () => {
  it.each([
    ['eksempel.dk', 'https://eksempel.dk'],
    ['  eksempel.dk/side  ', 'https://eksempel.dk/side'],
    ['https://eksempel.dk', 'https://eksempel.dk'],
    ['HTTP://eksempel.dk', 'HTTP://eksempel.dk'],
    ['mailto:ida@eksempel.dk', 'mailto:ida@eksempel.dk'],
    ['javascript:alert(1)', 'https://javascript:alert(1)'],
  ])('%s', (address, opened) => {
    expect(externalAddress(address)).toBe(opened);
  });
});
