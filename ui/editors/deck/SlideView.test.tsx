// @vitest-environment jsdom
// Drawing a slide: the scaled canvas with its theme, one slide of each
// element type with its look, a hidden element, and hostile texts that
// must stay text (in a text element and inside a chart picture).
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { parseDeck } from './model/deckContent';
import type { Slide } from './model/deckFormat';
import { SlideView } from './SlideView';

afterEach(cleanup);

const HOSTILE = '<img src=x onerror="window.hacked=1"><script>window.hacked=1</script>&amp;';

const slideOf = (elements: unknown[]): Slide => parseDeck(JSON.stringify({ slides: [{ id: 's', elements }] })).slides[0];
const element = (id: string) => document.querySelector<HTMLElement>(`[data-element-id="${id}"]`)!;

const ALL_TYPES = slideOf([
  { id: 'shape', type: 'shape', x: 10, y: 20, w: 300, h: 40 },
  { id: 'ellipse', type: 'shape', shape: 'ellipse', fill: '#00AA00' },
  { id: 'frame', type: 'image', x: 100, y: 100, w: 800, h: 600 },
  { id: 'picture', type: 'image', attachment: 'att-1', fit: 'cover' },
  { id: 'missing', type: 'image', attachment: 'att-gone' },
  { id: 'chart', type: 'chart', chart: 'bar', title: 'Salg', data: { categories: ['Jan'], series: [{ name: 'S', values: [3] }] }, w: 800, h: 450 },
  { id: 'title', type: 'text', role: 'title', text: 'Klima', size: 96, bold: true, italic: true, align: 'center' },
  { id: 'body', type: 'text', text: 'Et\n\nTo', bullets: true, color: '#112233' },
]);

describe('SlideView', () => {
  it('scales the 1920 × 1080 canvas to the width shown, in the theme', () => {
    const { container } = render(<SlideView slide={ALL_TYPES} theme="paper" width={480} images={{}} />);
    const outer = container.firstElementChild as HTMLElement;
    expect([outer.style.width, outer.style.height]).toEqual(['480px', '270px']);
    const canvas = outer.firstElementChild as HTMLElement;
    expect([canvas.style.width, canvas.style.height, canvas.style.transform]).toEqual(['1920px', '1080px', 'scale(0.25)']);
    expect(canvas.style.background).toBe('rgb(250, 246, 238)');
    expect(canvas.style.fontFamily).toBe('Georgia, "Times New Roman", serif');
  });

  it('draws each element type in paint order at its box', () => {
    render(<SlideView slide={ALL_TYPES} theme="light" width={960} images={{ 'att-1': 'blob:pic' }} />);
    const drawn = [...document.querySelectorAll<HTMLElement>('[data-element-id]')].map((e) => e.dataset.elementId);
    expect(drawn).toEqual(['shape', 'ellipse', 'frame', 'picture', 'missing', 'chart', 'title', 'body']);

    const shape = element('shape');
    expect([shape.style.left, shape.style.top, shape.style.width, shape.style.height]).toEqual(['10px', '20px', '300px', '40px']);
    expect([shape.style.background, shape.style.borderRadius]).toEqual(['rgb(31, 136, 199)', '6px']);
    expect([element('ellipse').style.background, element('ellipse').style.borderRadius]).toEqual(['rgb(0, 170, 0)', '50%']);

    const frame = element('frame');
    expect([frame.tagName, frame.style.background, frame.style.borderRadius]).toEqual(['DIV', 'rgb(238, 242, 246)', '12px']);
    const picture = element('picture') as HTMLImageElement;
    expect([picture.tagName, picture.getAttribute('src'), picture.style.objectFit, picture.draggable]).toEqual(['IMG', 'blob:pic', 'cover', false]);
    expect(element('missing').tagName).toBe('DIV');

    const chart = element('chart') as HTMLImageElement;
    const svg = decodeURIComponent(chart.getAttribute('src')!.replace(/^data:image\/svg\+xml;charset=utf-8,/, ''));
    expect(svg).toMatch(/^<svg[^>]* width="800" height="450"/);
    expect(svg).toContain('>Salg<');
    // The theme's title colour for texts; no background of its own.
    expect(svg).toContain('fill="#14141A"');
    expect(svg).not.toMatch(/<rect x="0" y="0" width="800" height="450"/);

    const title = element('title');
    expect([title.style.fontSize, title.style.fontWeight, title.style.fontStyle, title.style.textAlign, title.style.color]).toEqual([
      '96px',
      '700',
      'italic',
      'center',
      'rgb(20, 20, 26)',
    ]);
    const body = element('body');
    expect([body.style.fontWeight, body.style.fontStyle, body.style.color]).toEqual(['400', 'normal', 'rgb(17, 34, 51)']);
    expect([...body.children].map((line) => line.textContent)).toEqual(['• Et', '\u00a0', '• To']);
  });

  it('keeps a hidden element in its place, not visible', () => {
    render(<SlideView slide={ALL_TYPES} theme="light" width={960} images={{}} hiddenId="title" />);
    expect(element('title').style.visibility).toBe('hidden');
    expect(element('title').style.left).toBe('0px');
    expect(element('body').style.visibility).toBe('');
  });

  it('draws what it is given on top, and its own class and style', () => {
    const { container } = render(
      <SlideView slide={ALL_TYPES} theme="dark" width={192} images={{}} className="thumb" style={{ outline: '1px solid red' }}>
        <div data-testid="overlay" />
      </SlideView>,
    );
    const outer = container.firstElementChild as HTMLElement;
    expect(outer.className).toBe('slide-view thumb');
    expect(outer.style.outline).toBe('1px solid red');
    expect(outer.firstElementChild!.lastElementChild).toBe(screen.getByTestId('overlay'));
  });

  it('shows hostile texts as text, in texts and charts alike', () => {
    const slide = slideOf([
      { id: 't', type: 'text', text: HOSTILE },
      { id: 'c', type: 'chart', title: HOSTILE, data: { categories: [HOSTILE], series: [{ name: HOSTILE, values: [1] }] } },
    ]);
    render(<SlideView slide={slide} theme="light" width={960} images={{}} />);
    expect(element('t').textContent).toBe(HOSTILE);
    expect(document.querySelector('script, [onerror]')).toBeNull();
    const svg = decodeURIComponent(element('c').getAttribute('src')!.split(',').slice(1).join(','));
    expect(svg).not.toContain('<script');
    expect(svg).toContain('&lt;script&gt;');
    expect((window as { hacked?: number }).hacked).toBeUndefined();
  });

  it.each([0, -5, NaN, Infinity])('draws nothing visible at width %d instead of failing', (width) => {
    const { container } = render(<SlideView slide={ALL_TYPES} theme="light" width={width} images={{}} />);
    expect((container.firstElementChild as HTMLElement).style.width).toBe('0px');
  });
});
