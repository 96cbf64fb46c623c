// For tests only: small files of the formats the readers take, made in the
// test rather than kept as binary fixtures, so each shows what it holds.

import JSZip from 'jszip';

export async function zipOf(entries: Record<string, string>): Promise<Uint8Array> {
  const zip = new JSZip();
  for (const [name, text] of Object.entries(entries)) zip.file(name, text);
  return zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE' });
}

const PPT_NS = 'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"';

/** A slide or notes page, one paragraph per entry, each paragraph a list of runs. */
export function slideXml(paragraphs: string[][]): string {
  const body = paragraphs.map((runs) => `<a:p>${runs.map((run) => `<a:r><a:t>${run}</a:t></a:r>`).join('')}</a:p>`);
  return `<?xml version="1.0"?><p:sld ${PPT_NS}><p:txBody>${body.join('')}</p:txBody></p:sld>`;
}

/** A minimal Word document whose body holds these paragraphs. */
export function docxEntries(paragraphs: string[]): Record<string, string> {
  const body = paragraphs.map((text) => `<w:p><w:r><w:t>${text}</w:t></w:r></w:p>`).join('');
  return {
    '[Content_Types].xml':
      '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
      '<Default Extension="xml" ContentType="application/xml"/>' +
      '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>',
    '_rels/.rels':
      '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
      '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>',
    'word/document.xml':
      '<?xml version="1.0"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">' +
      `<w:body>${body}</w:body></w:document>`,
  };
}

/**
 * A PDF with one page per entry: a text drawn on the page (a line per line
 * of the text, at most about 140 lines of 100 characters), or null for a page
 * without any text (as a scan has none).
 */
export function pdfOf(pages: Array<string | null>): Uint8Array {
  const objects: string[] = [];
  const kids: number[] = [];
  // 1 catalog, 2 page tree, 3 font; then a page and its content per page.
  objects[3] = '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>';
  pages.forEach((text, index) => {
    const pageId = 4 + index * 2;
    const lines = text === null ? [] : text.split('\n').map((line) => `(${line.replace(/[()\\]/g, '\\$&')}) Tj T*`);
    // Small type, so that long lines and many of them stay on the page.
    const stream = text === null ? '' : `BT /F1 4 Tf 5 TL 36 760 Td ${lines.join(' ')} ET`;
    objects[pageId] =
      `<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents ${pageId + 1} 0 R >>`;
    objects[pageId + 1] = `<< /Length ${stream.length} >>\nstream\n${stream}\nendstream`;
    kids.push(pageId);
  });
  objects[1] = '<< /Type /Catalog /Pages 2 0 R >>';
  objects[2] = `<< /Type /Pages /Kids [${kids.map((id) => `${id} 0 R`).join(' ')}] /Count ${kids.length} >>`;
  let out = '%PDF-1.4\n';
  const offsets: number[] = [];
  for (let id = 1; id < objects.length; id++) {
    offsets[id] = out.length;
    out += `${id} 0 obj\n${objects[id]}\nendobj\n`;
  }
  const xref = out.length;
  out += `xref\n0 ${objects.length}\n0000000000 65535 f \n`;
  for (let id = 1; id < objects.length; id++) out += `${String(offsets[id]).padStart(10, '0')} 00000 n \n`;
  out += `trailer\n<< /Size ${objects.length} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  // Latin-1, as the standard font's encoding has it for Danish letters.
  return Uint8Array.from(out, (char) => char.charCodeAt(0));
}
