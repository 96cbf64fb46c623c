// Draws the interface into the page. The entry loads this module, and with
// it React and every screen, only after it has started the database opening.

import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { afterNextPaint } from './shell/paintMark';

export function mountApp(): void {
  // Drawn at once rather than scheduled, so the mark below follows a frame
  // that holds the first screen.
  const root = createRoot(document.getElementById('root')!);
  flushSync(() =>
    root.render(
      <StrictMode>
        <App />
      </StrictMode>,
    ),
  );

  // The desktop tests and the start-up benchmark wait for this mark: the first
  // screen (the loading mark or the ready frame) has been painted. The timer
  // covers a web view that draws no frames while hidden.
  const markRendered = () => {
    document.documentElement.dataset.rendered = 'true';
  };
  afterNextPaint(markRendered);
  setTimeout(markRendered, 1000);
}
