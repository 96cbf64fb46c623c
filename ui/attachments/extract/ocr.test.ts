// The size an image is handed to recognition at: scaled down to 2600 pixels
// on its longest side, never enlarged, never below one pixel a side.

import { describe, expect, it } from 'vitest';
import { ocrSize } from './ocr';

describe('ocrSize', () => {
  it.each([
    ['a 4000 × 3000 photo', 4000, 3000, { width: 2600, height: 1950 }],
    ['a tall 3000 × 6000 scan', 3000, 6000, { width: 1300, height: 2600 }],
    ['exactly 2600 on its longest side', 2600, 1000, { width: 2600, height: 1000 }],
    ['a small 800 × 600 picture', 800, 600, { width: 800, height: 600 }],
    ['a 10000 × 1 strip', 10000, 1, { width: 2600, height: 1 }],
    ['a side that rounds', 2601, 1001, { width: 2600, height: 1001 }],
  ])('%s', (_name, width, height, expected) => {
    expect(ocrSize(width, height)).toEqual(expected);
  });
});
