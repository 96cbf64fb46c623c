// Paints one visible line and sets the same mark, on the same clock, as the
// interface does once its home page is drawn with its data.
document.body.textContent = 'TAVRUN';
requestAnimationFrame(() =>
  setTimeout(() => {
    document.documentElement.dataset.homePaintedAt = String(performance.timeOrigin + performance.now());
    document.documentElement.dataset.rendered = 'true';
  }, 0),
);
