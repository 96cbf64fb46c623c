// A snippet with its matching words marked. Snippets come from notes and
// from text read out of files, so they are drawn as text, never as markup.

import type { ReactNode } from 'react';
import './highlight.css';

export interface HighlightProps {
  text: string;
  /** Start (inclusive) and end (exclusive) positions of the parts to mark. */
  ranges?: ReadonlyArray<readonly [number, number]>;
}

export function Highlight({ text, ranges = [] }: HighlightProps) {
  // Ranges out of order, overlapping or beyond the text are tolerated, not trusted.
  const sorted = [...ranges]
    .map(([start, end]) => [Math.max(0, start), Math.min(text.length, end)] as const)
    .filter(([start, end]) => start < end)
    .sort((a, b) => a[0] - b[0]);
  const parts: ReactNode[] = [];
  let at = 0;
  for (const [start, end] of sorted) {
    if (start < at) continue;
    if (start > at) parts.push(text.slice(at, start));
    parts.push(
      <mark key={start} className="highlight">
        {text.slice(start, end)}
      </mark>,
    );
    at = end;
  }
  if (at < text.length) parts.push(text.slice(at));
  return <>{parts}</>;
}
