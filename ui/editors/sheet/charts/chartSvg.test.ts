// @vitest-environment jsdom
// Drawing charts: the frame (exact size, background, font), well-formed XML
// for hostile cell texts, the pie's slices and shares, the no-data texts,
// the geometry of column, line and scatter plots, labels and legends, and
// charts of very many points.
import { describe, expect, it } from 'vitest';
import { computeSheet } from '../computeSheet';
import type { ChartType } from '../sheetContent';
import { type ChartData, chartDataFromRange } from './chartData';
import { type ChartOptions, chartSvg } from './chartSvg';

const TYPES: ChartType[] = ['column', 'bar', 'line', 'pie', 'scatter'];

/** The SVG as an XML document; fails the test when it is not well-formed. */
function parse(svg: string): SVGSVGElement {
  const doc = new DOMParser().parseFromString(svg, 'image/svg+xml');
  expect(doc.getElementsByTagName('parsererror')).toHaveLength(0);
  return doc.documentElement as unknown as SVGSVGElement;
}

const draw = (type: ChartType, data: ChartData, options: Partial<ChartOptions> = {}) =>
  parse(chartSvg(type, data, { width: 400, height: 300, ...options }));
const all = (root: Element, tag: string) => Array.from(root.getElementsByTagName(tag));
const texts = (root: Element) => all(root, 'text').map((t) => t.textContent);
const one = (values: (number | null)[], categories = values.map((_, i) => `K${i + 1}`)): ChartData => ({
  categories,
  series: [{ name: 'Salg', values }],
});

describe('the frame', () => {
  it.each(TYPES.flatMap((type) => [[type, 1200, 744] as const, [type, 260, 160] as const]))('%s at %d × %d', (type, width, height) => {
    const root = draw(type, one([1, 2, 3]), { width, height });
    expect(root.namespaceURI).toBe('http://www.w3.org/2000/svg');
    expect(root.localName).toBe('svg');
    expect(root.getAttribute('width')).toBe(String(width));
    expect(root.getAttribute('height')).toBe(String(height));
    expect(root.getAttribute('viewBox')).toBe(`0 0 ${width} ${height}`);
  });

  it('draws a background only when the style sets one, first of all', () => {
    const plain = draw('column', one([1]));
    expect(plain.getAttribute('font-family')).toBe('"Helvetica Neue", Helvetica, Arial, sans-serif');
    expect(all(plain, 'rect').filter((r) => r.getAttribute('width') === '400')).toHaveLength(0);
    const white = draw('column', one([1]), { style: { bg: '#FFFFFF', font: 'Georgia' } });
    const first = white.firstElementChild;
    expect([first?.localName, first?.getAttribute('width'), first?.getAttribute('height'), first?.getAttribute('fill')]).toEqual(['rect', '400', '300', '#FFFFFF']);
    expect(white.getAttribute('font-family')).toBe('Georgia');
  });

  it('draws the title in the text colour, bold', () => {
    const root = draw('line', one([1, 2]), { title: 'Vækst', style: { text: '#112233' } });
    const title = all(root, 'text').find((t) => t.textContent === 'Vækst');
    expect([title?.getAttribute('fill'), title?.getAttribute('font-weight'), title?.getAttribute('font-size')]).toEqual(['#112233', '700', '15']);
  });
});

describe('hostile texts from cells', () => {
  const title = '<script>alert("x")</script> & co 😀';
  const hostile: ChartData = {
    categories: ['<b>fed</b>', 'a & b', '"citat"', 'klokke\u0001'],
    series: [
      { name: '</text><script>1</script>', values: [1, 2, 3, 4] },
      { name: 'R&D "2"', values: [4, 3, 2, 1] },
    ],
  };

  it.each(TYPES)('%s stays well-formed and shows the texts as they were typed', (type) => {
    // A lone surrogate cannot stand in XML; the emoji's pair stays.
    const root = draw(type, hostile, { title: `${title}\uD800` });
    expect(all(root, 'script')).toHaveLength(0);
    expect(all(root, 'b')).toHaveLength(0);
    const shown = texts(root);
    expect(shown).toContain(title);
    if (type === 'pie') expect(shown).toEqual(expect.arrayContaining(['<b>fed</b>', 'a & b', '"citat"', 'klokke']));
    else expect(shown).toEqual(expect.arrayContaining(['</text><script>1</script>', 'R&D "2"']));
  });

  it('escapes the style given by a caller', () => {
    const root = draw('column', one([1]), { style: { font: '"Tema" <x>', muted: '"red' } });
    expect(root.getAttribute('font-family')).toBe('"Tema" <x>');
  });
});

describe('size', () => {
  // A slide's chart keeps whatever data was stored with it.
  it.each(TYPES)('%s draws 200 000 categories', { timeout: 60_000 }, (type) => {
    const count = 200_000;
    const data = { categories: Array.from({ length: count }, (_, i) => String(i)), series: [{ name: 'S', values: Array.from({ length: count }, (_, i) => i % 7) }] };
    expect(chartSvg(type, data, { width: 800, height: 450 })).toMatch(/^<svg[^>]* width="800" height="450"/);
  });
});

describe('pie', () => {
  it('draws 1, 0, 3 as two slices of 25 % and 75 %, the second starting where the first ends', () => {
    const root = draw('pie', one([1, 0, 3], ['A', 'B', 'C']));
    // Centre (200, 140) and radius 122 below a legend of 2 × 11 px.
    expect(all(root, 'path').map((path) => [path.getAttribute('d'), path.getAttribute('fill')])).toEqual([
      ['M200.00 140.00 L200.00 18.00 A122.00 122.00 0 0 1 322.00 140.00 Z', '#1F88C7'],
      ['M200.00 140.00 L322.00 140.00 A122.00 122.00 0 1 1 200.00 18.00 Z', '#2E9E5B'],
    ]);
    const shares = all(root, 'text').filter((t) => t.textContent?.endsWith(' %'));
    expect(shares.map((t) => [t.textContent, t.getAttribute('x'), t.getAttribute('y'), t.getAttribute('fill')])).toEqual([
      ['25 %', '256.1', '83.9', '#FFFFFF'],
      ['75 %', '143.9', '196.1', '#FFFFFF'],
    ]);
    expect(texts(root)).toEqual(expect.arrayContaining(['A', 'B', 'C']));
  });

  it('draws a single non-zero value as a full circle', () => {
    const root = draw('pie', one([0, 5, null]));
    expect(all(root, 'path')).toHaveLength(0);
    expect(all(root, 'circle').map((c) => c.getAttribute('fill'))).toEqual(['#E0A21B']);
    expect(texts(root)).toContain('100 %');
  });

  it('leaves the share off slices of 5 % or less', () => {
    const root = draw('pie', one([1, 19]));
    expect(texts(root).filter((t) => t?.endsWith(' %'))).toEqual(['95 %']);
  });

  it('draws only the first series with numbers', () => {
    const data: ChartData = { categories: ['a', 'b'], series: [{ name: 'tom', values: [null, null] }, { name: 'x', values: [1, 1] }, { name: 'y', values: [9, 0] }] };
    expect(texts(draw('pie', data)).filter((t) => t?.endsWith(' %'))).toEqual(['50 %', '50 %']);
  });
});

describe('no data', () => {
  it.each(TYPES)('%s without numbers says so and draws nothing else', (type) => {
    const root = draw(type, { categories: ['a', 'b'], series: [{ name: 'S', values: [null, null] }] }, { title: 'Titel' });
    expect(Array.from(root.children).map((c) => c.localName)).toEqual(['text']);
    expect(texts(root)).toEqual(['Ingen tal i det valgte område']);
  });

  it('says a pie of no positive values has none', () => {
    expect(texts(draw('pie', one([0, -2])))).toContain('Ingen positive værdier');
    expect(all(draw('pie', one([0, -2])), 'path')).toHaveLength(0);
  });
});

describe('plots', () => {
  it('draws all-negative columns downward from 0, the top tick', () => {
    const root = draw('column', one([-2, -4]));
    const bars = all(root, 'rect');
    // The plot's top is 12 + 6 px; both bars hang from it.
    expect(bars.map((b) => b.getAttribute('y'))).toEqual(['18.0', '18.0']);
    const [short, long] = bars.map((b) => Number(b.getAttribute('height')));
    expect(long).toBeCloseTo(2 * short, 0);
    const valueLabels = all(root, 'text').sort((a, b) => Number(a.getAttribute('y')) - Number(b.getAttribute('y')));
    expect(valueLabels.map((t) => t.textContent).slice(0, 5)).toEqual(['0', '-1', '-2', '-3', '-4']);
  });

  it('divides a column band among the series', () => {
    const data: ChartData = { categories: ['a'], series: [{ name: 'x', values: [1] }, { name: 'y', values: [1] }] };
    const [x, y] = all(draw('column', data), 'rect').filter((r) => r.getAttribute('rx') === '2' && r.getAttribute('width') !== '8.8');
    const width = Number(x.getAttribute('width'));
    // Each bar is 92 % of its half of 75 % of the band; the second follows the first.
    expect(Number(y.getAttribute('x')) - Number(x.getAttribute('x'))).toBeCloseTo(width / 0.92, 0);
  });

  it('draws bars sideways with the category names left of the plot', () => {
    const root = draw('bar', one([2, 4], ['Første', 'Anden']));
    const names = all(root, 'text').filter((t) => ['Første', 'Anden'].includes(t.textContent ?? ''));
    expect(names.map((t) => t.getAttribute('text-anchor'))).toEqual(['end', 'end']);
    const [first, second] = all(root, 'rect').map((r) => Number(r.getAttribute('width')));
    expect(second).toBeCloseTo(2 * first, 0);
  });

  it('joins a line across an empty cell', () => {
    const root = draw('line', one([1, null, 3]));
    const d = all(root, 'path')[0].getAttribute('d') ?? '';
    expect(d).toMatch(/^M\S+ \S+ L\S+ \S+$/);
    expect(all(root, 'circle')).toHaveLength(2);
  });

  it('labels every fifth of thirty categories on a narrow chart and cuts long labels', () => {
    const categories = Array.from({ length: 30 }, (_, i) => (i === 25 ? 'Matematikopgaver' : `Uge ${i + 1}`));
    const root = draw('column', one(Array(30).fill(100), categories), { width: 300, height: 200 });
    expect(texts(root).filter((t) => !/^\d+$/.test(t ?? ''))).toEqual(['Uge 1', 'Uge 6', 'Uge 11', 'Uge 16', 'Uge 21', 'Matematikopga…']);
  });

  it('plots a scatter of two numeric columns against the first column', () => {
    const data = chartDataFromRange(computeSheet([['1', '10'], ['2', '20'], ['4', '40']]), 'A1:B3', 'scatter');
    const dots = all(draw('scatter', data as ChartData), 'circle');
    // x ticks 1 to 4 run from the plot's left (8 + 2 × 0,58 × 11 + 10) to its right (400 − 14).
    expect(dots.map((d) => d.getAttribute('cx'))).toEqual(['30.8', '149.2', '386.0']);
    const heights = dots.map((d) => Number(d.getAttribute('cy')));
    expect(heights[0]).toBeGreaterThan(heights[1]);
    expect(heights[1]).toBeGreaterThan(heights[2]);
  });

  it('leaves out scatter points whose category is no number', () => {
    expect(all(draw('scatter', one([1, 2, 3], ['1', 'x', '3'])), 'circle')).toHaveLength(2);
  });
});

describe('legend', () => {
  it.each<[ChartType, ChartData, string[]]>([
    ['column', one([1, 2]), []],
    ['line', { categories: ['a'], series: [{ name: 'Ole', values: [1] }, { name: 'Tom', values: [null] }, { name: 'Eva', values: [2] }] }, ['Ole', 'Eva']],
    ['pie', one([1, 2], ['Æbler', 'Pærer']), ['Æbler', 'Pærer']],
  ])('of a %s lists %j', (type, data, names) => {
    const root = draw(type, data);
    const legend = all(root, 'text').filter((t) => t.getAttribute('text-anchor') === 'start');
    expect(legend.map((t) => t.textContent)).toEqual(names);
  });
});
