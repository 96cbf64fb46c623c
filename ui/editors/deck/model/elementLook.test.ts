// Colours of texts and shapes in each theme, with colours of their own and
// hostile ones; a text's lines with and without bullets.
import { describe, expect, it } from 'vitest';
import { shapeElement, textElement, THEMES } from './deckFormat';
import { shapeFill, textColor, textLines } from './elementLook';

const box = { x: 0, y: 0, w: 100, h: 100 };

describe('colours', () => {
  it.each([
    ['title', null, 'dark', '#FFFFFF'],
    ['body', null, 'dark', '#E8E6E3'],
    ['title', null, 'paper', '#1E1B17'],
    ['body', null, 'ocean', '#E3EEF6'],
    ['title', '#123456', 'light', '#123456'],
    ['body', 'red', 'light', '#2B2B2E'],
    ['body', 'NaN', 'light', '#2B2B2E'],
  ] as const)('a %s text coloured %j in %s is drawn %s', (role, color, theme, expected) => {
    expect(textColor(textElement(box, { role, color }), THEMES[theme])).toBe(expected);
  });

  it.each([
    [null, 'light', '#1F88C7'],
    [null, 'ocean', '#F2C14E'],
    ['#00FF00', 'ocean', '#00FF00'],
    ['#00FF0', 'paper', '#B4572E'],
  ] as const)('a shape filled %j in %s is drawn %s', (fill, theme, expected) => {
    expect(shapeFill({ ...shapeElement(box), fill }, THEMES[theme])).toBe(expected);
  });
});

describe('textLines', () => {
  it.each([
    ['Et\nTo', false, ['Et', 'To']],
    ['Et\n\n  \nTo', true, ['• Et', '', '  ', '• To']],
    ['', true, ['']],
    ['Et\n', false, ['Et', '']],
  ])('%j with bullets %s', (text, bullets, expected) => {
    expect(textLines(textElement(box, { text, bullets }))).toEqual(expected);
  });
});
