// Boxes under a move or a handle: snapping onto the centre lines within
// 14 px, the opposite edge kept when pulling west or north, the least size,
// rounding, and the threshold before anything moves.
import { describe, expect, it } from 'vitest';
import { type GestureMode, gestureBox, passedThreshold } from './canvasGesture';

const box = { x: 100, y: 100, w: 400, h: 200 };

describe('moving and resizing a box', () => {
  it.each<[string, { x: number; y: number; w: number; h: number }, GestureMode, number, number, Partial<typeof box>]>([
    ['a centre 10 px from x 960 snaps onto it', box, 'move', 650, 0, { x: 760, y: 100 }],
    ['a centre 14 px from x 960 still snaps', box, 'move', 646, 0, { x: 760 }],
    ['a centre 15 px away stays', box, 'move', 645, 0, { x: 745 }],
    ['a centre 10 px below y 540 snaps onto it', box, 'move', 0, 350, { x: 100, y: 440 }],
    ['both lines snap at once', box, 'move', 655, 345, { x: 760, y: 440 }],
    ['a move is rounded', box, 'move', 10.4, -20.6, { x: 110, y: 79 }],
    ['east and south add to the size', box, 'se', 30, 20, { x: 100, y: 100, w: 430, h: 220 }],
    ['west moves x and keeps the right edge', box, 'w', 100, 0, { x: 200, w: 300 }],
    ['west stops at 40 wide with the right edge kept', box, 'w', 1000, 0, { x: 460, w: 40 }],
    ['north stops at 30 high with the bottom kept', box, 'n', 0, 500, { y: 270, h: 30 }],
    ['pulling east past nothing keeps the least width', box, 'e', -1000, 0, { x: 100, w: 40 }],
    ['a box is held partly on the canvas', box, 'move', -5000, 0, { x: -360 }],
  ])('%s', (_, start, mode, dx, dy, expected) => {
    expect(gestureBox(start, mode, dx, dy)).toMatchObject(expected);
  });

  it.each([
    [2, 0, false],
    [2, 2, false],
    [3, 0, true],
    [0, -3, true],
  ])('a press moved by (%d, %d) has passed the threshold: %s', (dx, dy, passed) => {
    expect(passedThreshold(dx, dy)).toBe(passed);
  });
});
