// Drawing a chart as SVG text: one renderer for the charts under a sheet,
// on slides, in the chart picker and, rasterised, in every exported file.
// Texts come from cells, so each is escaped and stripped of characters XML
// cannot hold; a chart that is not well-formed XML would not load as a
// picture at all.

import type { ChartType } from '../sheetContent';
import { categoryX, type ChartData, type ChartSeries } from './chartData';
import { chartStyle, PALETTE, type ChartStyle } from './chartStyle';
import { tickLabel, ticks } from './ticks';

export interface ChartOptions {
  width: number;
  height: number;
  title?: string;
  style?: Partial<ChartStyle>;
}

const NO_NUMBERS = 'Ingen tal i det valgte område';
const NO_POSITIVE_VALUES = 'Ingen positive værdier';

const SVG_NS = 'http://www.w3.org/2000/svg';
const CATEGORY_LABEL_MAX = 14;

// A surrogate pair (kept), or what XML 1.0 cannot hold: control characters,
// a lone surrogate, U+FFFE and U+FFFF (dropped).
const PAIR_OR_NOT_XML = /[\uD800-\uDBFF][\uDC00-\uDFFF]|[\uD800-\uDFFF\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]/g;

/** Text safe inside an element or a double-quoted attribute. */
function escapeXml(text: string): string {
  return text
    .replace(PAIR_OR_NOT_XML, (found) => (found.length === 2 ? found : ''))
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}

/** A coordinate with one decimal (two for pie points), never "-0.0". */
const fixed = (value: number, digits = 1) => {
  const text = value.toFixed(digits);
  return /^-0\.0+$/.test(text) ? text.slice(1) : text;
};
const p = (value: number) => fixed(value);
const p2 = (value: number) => fixed(value, 2);

/** Adds `items` to `list`; push(...items) would overflow the call stack for a chart of very many points. */
function append(list: string[], items: readonly string[]): void {
  for (const item of items) list.push(item);
}

/** Length in characters, a surrogate pair counting once. */
const lengthOf = (text: string) => Array.from(text).length;

const cutLabel = (text: string) => {
  const chars = Array.from(text);
  return chars.length > CATEGORY_LABEL_MAX ? `${chars.slice(0, CATEGORY_LABEL_MAX - 1).join('')}…` : text;
};

type Anchor = 'start' | 'middle' | 'end';

interface TextOptions {
  fill: string;
  size: number;
  anchor?: Anchor;
  /** Centred on y rather than standing on it. */
  middle?: boolean;
  bold?: boolean;
}

function text(x: number, y: number, content: string, o: TextOptions): string {
  const attributes = [
    `x="${p(x)}"`,
    `y="${p(y)}"`,
    `fill="${escapeXml(o.fill)}"`,
    `font-size="${o.size}"`,
    `text-anchor="${o.anchor ?? 'middle'}"`,
    o.middle ? 'dominant-baseline="central"' : '',
    o.bold ? 'font-weight="700"' : '',
  ].filter(Boolean);
  return `<text ${attributes.join(' ')}>${escapeXml(content)}</text>`;
}

const line = (x1: number, y1: number, x2: number, y2: number, stroke: string) =>
  `<line x1="${p(x1)}" y1="${p(y1)}" x2="${p(x2)}" y2="${p(y2)}" stroke="${escapeXml(stroke)}" stroke-width="1"/>`;

const colourOf = (i: number) => PALETTE[i % PALETTE.length];

const hasNumber = (series: ChartSeries) => series.values.some((v) => typeof v === 'number' && Number.isFinite(v));
const numberOrNull = (v: number | null | undefined) => (typeof v === 'number' && Number.isFinite(v) ? v : null);

/** What every part of a drawing needs to know. */
interface Frame {
  width: number;
  height: number;
  n: number;
  style: ChartStyle;
  /** Top of the drawing area, below the title. */
  top: number;
  /** Lower limit of the drawing area, above the legend. */
  limit: number;
}

function legend(frame: Frame, names: readonly string[]): string[] {
  const { n, width, height, style } = frame;
  const y = height - 10 - 0.6 * n;
  const widths = names.map((name) => lengthOf(name) * 0.58 * n + 2 * n);
  const total = widths.reduce((sum, w) => sum + w, 0);
  let x = Math.max(8, (width - total) / 2);
  const out: string[] = [];
  names.forEach((name, i) => {
    const side = 0.8 * n;
    out.push(`<rect x="${p(x)}" y="${p(y - side / 2)}" width="${p(side)}" height="${p(side)}" rx="2" fill="${colourOf(i)}"/>`);
    out.push(text(x + 1.1 * n, y, name, { fill: style.text, size: n, anchor: 'start', middle: true }));
    x += widths[i];
  });
  return out;
}

function pie(frame: Frame, data: ChartData, series: ChartSeries): string[] {
  const { width, n, top, limit, style } = frame;
  const values = data.categories.map((_, i) => Math.max(0, numberOrNull(series.values[i]) ?? 0));
  const total = values.reduce((sum, v) => sum + v, 0);
  const radius = Math.max(10, Math.min(width / 2 - 20, (limit - top) / 2 - 6));
  const cx = width / 2;
  const cy = top + (limit - top) / 2;
  if (!(total > 0)) return [text(cx, cy, NO_POSITIVE_VALUES, { fill: style.muted, size: n, middle: true })];
  const outline = escapeXml(style.bg ?? '#FFFFFF');
  const point = (angle: number, r = radius) => [cx + r * Math.sin(angle), cy - r * Math.cos(angle)] as const;
  const slices: string[] = [];
  const labels: string[] = [];
  let start = 0;
  values.forEach((value, i) => {
    if (value === 0) return;
    const share = value / total;
    const end = start + share * 2 * Math.PI;
    if (value === total) {
      slices.push(`<circle cx="${p2(cx)}" cy="${p2(cy)}" r="${p2(radius)}" fill="${colourOf(i)}"/>`);
    } else {
      const [x0, y0] = point(start);
      const [x1, y1] = point(end);
      const large = end - start > Math.PI ? 1 : 0;
      slices.push(
        `<path d="M${p2(cx)} ${p2(cy)} L${p2(x0)} ${p2(y0)} A${p2(radius)} ${p2(radius)} 0 ${large} 1 ${p2(x1)} ${p2(y1)} Z" fill="${colourOf(i)}" stroke="${outline}" stroke-width="1.5"/>`,
      );
    }
    if (share > 0.05) {
      const [lx, ly] = point((start + end) / 2, 0.65 * radius);
      labels.push(text(lx, ly, `${Math.round(share * 100)} %`, { fill: '#FFFFFF', size: n, middle: true, bold: true }));
    }
    start = end;
  });
  return [...slices, ...labels];
}

/** Maps a value of the scale [first, last] onto [from, to]. */
function scale(first: number, last: number, from: number, to: number) {
  const span = last - first || 1;
  return (value: number) => from + ((value - first) / span) * (to - from);
}

function axes(type: Exclude<ChartType, 'pie'>, frame: Frame, data: ChartData, drawn: ChartSeries[]): string[] {
  const { width, n, top: y, limit, style } = frame;
  let low = 0;
  let high = 0;
  for (const s of drawn) {
    for (const v of s.values) {
      const value = numberOrNull(v);
      if (value === null) continue;
      if (value < low) low = value;
      if (value > high) high = value;
    }
  }
  const valueTicks = ticks(low, high);
  const valueLabels = valueTicks.map(tickLabel);
  const count = data.categories.length;

  const sideLabels = type === 'bar' ? data.categories : valueLabels;
  const longest = sideLabels.reduce((most, label) => Math.max(most, lengthOf(label)), 0);
  const left = 8 + Math.min(0.3 * width, longest * 0.58 * n + 10);
  const right = width - 14;
  const top = y + 6;
  const bottom = limit - 1.9 * n;
  const plotWidth = right - left;
  const plotHeight = bottom - top;
  const first = valueTicks[0];
  const last = valueTicks[valueTicks.length - 1];
  const out: string[] = [];

  // The value scale with its grid lines and labels.
  const along = type === 'bar' ? scale(first, last, left, right) : scale(first, last, bottom, top);
  valueTicks.forEach((tick, i) => {
    const at = along(tick);
    if (type === 'bar') {
      out.push(line(at, top, at, bottom, style.grid));
      out.push(text(at, bottom + 1.3 * n, valueLabels[i], { fill: style.muted, size: n }));
    } else {
      out.push(line(left, at, right, at, style.grid));
      out.push(text(left - 6, at, valueLabels[i], { fill: style.muted, size: n, anchor: 'end', middle: true }));
    }
  });

  const categoryLabels = (xOf: (i: number) => number) => {
    const every = Math.max(1, Math.ceil((count * 4 * n) / plotWidth));
    for (let i = 0; i < count; i += every) {
      out.push(text(xOf(i), bottom + 1.3 * n, cutLabel(data.categories[i]), { fill: style.muted, size: n }));
    }
  };

  if (type === 'column' || type === 'bar') {
    const bandSize = (type === 'bar' ? plotHeight : plotWidth) / count;
    const group = 0.75 * bandSize;
    const share = group / drawn.length;
    const thickness = 0.92 * share;
    const zero = along(0);
    drawn.forEach((s, si) => {
      s.values.forEach((v, ci) => {
        const value = numberOrNull(v);
        if (value === null || ci >= count) return;
        const across = (type === 'bar' ? top : left) + ci * bandSize + (bandSize - group) / 2 + si * share + (share - thickness) / 2;
        const end = along(value);
        const [from, size] = [Math.min(zero, end), Math.abs(end - zero)];
        const box =
          type === 'bar'
            ? `x="${p(from)}" y="${p(across)}" width="${p(size)}" height="${p(thickness)}"`
            : `x="${p(across)}" y="${p(from)}" width="${p(thickness)}" height="${p(size)}"`;
        out.push(`<rect ${box} rx="2" fill="${colourOf(si)}"/>`);
      });
    });
    if (type === 'bar') {
      data.categories.forEach((category, i) => {
        out.push(text(left - 6, top + (i + 0.5) * bandSize, category, { fill: style.muted, size: n, anchor: 'end', middle: true }));
      });
    } else {
      categoryLabels((i) => left + (i + 0.5) * bandSize);
    }
  } else if (type === 'line') {
    const xOf = (i: number) => (count === 1 ? left + plotWidth / 2 : left + (i * plotWidth) / (count - 1));
    const dots: string[] = [];
    drawn.forEach((s, si) => {
      const points: string[] = [];
      s.values.forEach((v, ci) => {
        const value = numberOrNull(v);
        if (value === null || ci >= count) return;
        points.push(`${points.length === 0 ? 'M' : 'L'}${p(xOf(ci))} ${p(along(value))}`);
        dots.push(`<circle cx="${p(xOf(ci))}" cy="${p(along(value))}" r="${p(Math.max(2.5, n / 4))}" fill="${colourOf(si)}"/>`);
      });
      out.push(
        `<path d="${points.join(' ')}" fill="none" stroke="${colourOf(si)}" stroke-width="${p(Math.max(2, n / 5))}" stroke-linejoin="round"/>`,
      );
    });
    append(out, dots);
    categoryLabels(xOf);
  } else {
    const xs = data.categories.map(categoryX);
    const known = xs.filter((x): x is number => x !== undefined);
    if (known.length > 0) {
      const xTicks = ticks(
        known.reduce((a, b) => Math.min(a, b)),
        known.reduce((a, b) => Math.max(a, b)),
      );
      const xOf = scale(xTicks[0], xTicks[xTicks.length - 1], left, right);
      for (const tick of xTicks) {
        out.push(line(xOf(tick), top, xOf(tick), bottom, style.grid));
        out.push(text(xOf(tick), bottom + 1.3 * n, tickLabel(tick), { fill: style.muted, size: n }));
      }
      drawn.forEach((s, si) => {
        s.values.forEach((v, ci) => {
          const value = numberOrNull(v);
          const x = xs[ci];
          if (value === null || x === undefined) return;
          out.push(`<circle cx="${p(xOf(x))}" cy="${p(along(value))}" r="${p(Math.max(3, 0.35 * n))}" fill="${colourOf(si)}"/>`);
        });
      });
    }
  }

  out.push(line(left, bottom, right, bottom, style.muted));
  return out;
}

/** The chart as SVG text of exactly width × height px. */
export function chartSvg(type: ChartType, data: ChartData, options: ChartOptions): string {
  const { width, height, title = '' } = options;
  const style = chartStyle(options.style);
  const n = Math.max(10, Math.round(Math.min(width, height) / 28));
  const body: string[] = [];
  if (style.bg) body.push(`<rect x="0" y="0" width="${width}" height="${height}" fill="${escapeXml(style.bg)}"/>`);

  const drawn = data.series.filter(hasNumber);
  if (drawn.length === 0) {
    body.push(text(width / 2, height / 2, NO_NUMBERS, { fill: style.muted, size: n, middle: true }));
  } else {
    let top = 12;
    if (title !== '') {
      body.push(text(width / 2, top + 1.2 * n, title, { fill: style.text, size: Math.round(1.35 * n), bold: true }));
      top += 2.2 * n;
    }
    const hasLegend = drawn.length > 1 || type === 'pie';
    const frame: Frame = { width, height, n, style, top, limit: height - 10 - (hasLegend ? 2 * n : 0) };
    append(body, type === 'pie' ? pie(frame, data, drawn[0]) : axes(type, frame, data, drawn));
    if (hasLegend) append(body, legend(frame, type === 'pie' ? data.categories : drawn.map((s) => s.name)));
  }

  const head = `<svg xmlns="${SVG_NS}" width="${width}" height="${height}" viewBox="0 0 ${width} ${height}" font-family="${escapeXml(style.font)}">`;
  return `${head}${body.join('')}</svg>`;
}
