// Avatar initials by word count, and a tint that depends only on the name.
import { describe, expect, it } from 'vitest';
import { avatarColor, initials } from './Avatar';

describe('initials', () => {
  it.each([
    ['Jura', 'JU'],
    ['  stx  ', 'ST'],
    ['Datalogi på KU', 'DP'],
    ['folke  skole', 'FS'],
    ['Ø', 'Ø'],
    ['', ''],
  ])('%j gives %j', (name, expected) => {
    expect(initials(name)).toBe(expected);
  });
});

describe('avatarColor', () => {
  it.each([
    // h = 97 for "a"; h = 97 * 31 + 98 = 3105 for "ab"
    ['a', 'butter'],
    ['ab', 'sky'],
  ])('%j gets %s', (name, color) => {
    expect(avatarColor(name)).toBe(color);
  });

  it('reduces the hash to 32 bits at every step, so long names hash exactly', () => {
    const name = 'Professionsbachelor i ernæring og sundhed '.repeat(5);
    let reference = 0n;
    for (const char of name) reference = (reference * 31n + BigInt(char.charCodeAt(0))) % 2n ** 32n;
    const colors = ['sky', 'mint', 'butter', 'coral', 'lavender'];
    expect(avatarColor(name)).toBe(colors[Number(reference % 5n)]);
  });
});
