// Turning a chart's SVG text into a PNG picture. It lives outside the pure
// sheet engine beside it because it needs a page: the browser decodes the
// SVG as an image and a canvas encodes the PNG, which neither workers nor
// Node offer.

const CHART_PNG_FAILED = 'Diagrammet kunne ikke tegnes som billede.';

/**
 * A PNG data URL of `svg` drawn onto a canvas of width × scale by
 * height × scale px. Rejects with a Danish message when the SVG cannot be
 * decoded or the canvas gives no picture; the object URL is released either way.
 */
export async function chartPng(svg: string, width: number, height: number, scale = 2): Promise<string> {
  const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
  try {
    const image = new Image();
    await new Promise<void>((resolve, reject) => {
      image.onload = () => resolve();
      image.onerror = () => reject(new Error(`${CHART_PNG_FAILED} Tegningen kunne ikke læses.`));
      image.src = url;
    });
    const canvas = document.createElement('canvas');
    try {
      canvas.width = Math.round(width * scale);
      canvas.height = Math.round(height * scale);
      const context = canvas.getContext('2d');
      if (!context) throw new Error(`${CHART_PNG_FAILED} Der var ingen tegneflade.`);
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      const png = canvas.toDataURL('image/png');
      if (!png.startsWith('data:image/png')) throw new Error(`${CHART_PNG_FAILED} Billedet blev for stort.`);
      return png;
    } finally {
      // A canvas keeps its pixels until it is collected; an export draws several.
      canvas.width = 0;
      canvas.height = 0;
    }
  } finally {
    URL.revokeObjectURL(url);
  }
}

/** The bytes of a base64 data URL such as `chartPng` answers. */
export function dataUrlBytes(dataUrl: string): Uint8Array {
  return Uint8Array.from(atob(dataUrl.slice(dataUrl.indexOf(',') + 1)), (ch) => ch.charCodeAt(0));
}
