// Toasts leave after a few seconds; on a loaded machine a test may look too
// late. This script, run in the page, keeps the text of every toast shown
// since in `window.__shownToasts`, so tests wait for the record, not the moment.
export const RECORD_TOASTS = `
  if (!window.__shownToasts) {
    window.__shownToasts = [];
    const keep = (node) => {
      if (!(node instanceof Element)) return;
      const found = node.matches('.toast') ? [node] : [...node.querySelectorAll('.toast')];
      for (const toast of found) window.__shownToasts.push(toast.textContent);
    };
    new MutationObserver((records) => records.forEach((record) => record.addedNodes.forEach(keep)))
      .observe(document, { subtree: true, childList: true });
  }`;

/** The script that answers the toasts shown so far. */
export const SHOWN_TOASTS = 'window.__shownToasts ?? []';
