// @vitest-environment jsdom
// Highlight: marked parts, plain text without ranges, and text that looks
// like markup staying text.

import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { Highlight } from './Highlight';

function marks(container: HTMLElement): string[] {
  return [...container.querySelectorAll('mark')].map((mark) => mark.textContent ?? '');
}

afterEach(cleanup);

describe('Highlight', () => {
  it.each([
    ['no ranges', 'Fotosyntese i planter', [], []],
    ['two words', 'Fotosyntese i planter', [[0, 11], [14, 21]], ['Fotosyntese', 'planter']],
    ['ranges out of order', 'alfa beta gamma', [[10, 15], [0, 4]], ['alfa', 'gamma']],
    ['overlapping and too long ranges', 'alfa beta', [[0, 4], [2, 6], [5, 99]], ['alfa', 'beta']],
    ['an empty range', 'alfa', [[2, 2]], []],
  ] as Array<[string, string, Array<[number, number]>, string[]]>)('%s', (_, text, ranges, marked) => {
    const { container } = render(<Highlight text={text} ranges={ranges} />);
    expect(container.textContent).toBe(text);
    expect(marks(container)).toEqual(marked);
  });

  it('draws markup in a snippet as text', () => {
    const text = '<img src=x onerror="alert(1)"> <b>fed</b>';
    const { container } = render(<Highlight text={text} ranges={[[0, 4]]} />);
    expect(container.querySelector('img, b')).toBeNull();
    expect(container.textContent).toBe(text);
  });
});
