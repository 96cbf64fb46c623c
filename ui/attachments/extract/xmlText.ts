// The Office and OpenDocument readers take text out of XML with patterns,
// not a parser: they want the runs of text alone, and a parser would build a
// whole tree of a large sheet for that.

/** XML entities decoded: the named ones and decimal references first, `&amp;` last; hexadecimal references stay. */
export function decodeXmlEntities(text: string): string {
  return text
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&#(\d+);/g, (whole, digits: string) => {
      const code = Number(digits);
      return code <= 0x10ffff ? String.fromCodePoint(code) : whole;
    })
    .replace(/&amp;/g, '&');
}

export interface XmlElementText {
  /** The start tag's attributes as written, with the blank before them. */
  attributes: string;
  body: string;
}

/**
 * Every `<tag>` element of `xml` in order (with `withAttributes`, `<tag …>`
 * too), self-closing ones skipped. Linear in the text, whatever it holds:
 * once a start tag has no end tag after it, no later one has, so the walk
 * ends there instead of searching the rest of the text again for each.
 */
export function* xmlElements(xml: string, tag: string, withAttributes: boolean): Generator<XmlElementText> {
  const start = `<${tag}`;
  const end = `</${tag}>`;
  for (let at = 0; ; ) {
    const open = xml.indexOf(start, at);
    if (open < 0) return;
    const afterName = open + start.length;
    const next = xml.charAt(afterName);
    if (next !== '>' && !(withAttributes && /\s/.test(next))) {
      at = afterName;
      continue;
    }
    const startEnd = xml.indexOf('>', afterName);
    if (startEnd < 0) return;
    if (xml.charAt(startEnd - 1) === '/') {
      at = startEnd + 1;
      continue;
    }
    const close = xml.indexOf(end, startEnd + 1);
    if (close < 0) return;
    yield { attributes: xml.slice(afterName, startEnd), body: xml.slice(startEnd + 1, close) };
    at = close + end.length;
  }
}

/** The contents of every `<tag>` or `<tag …>` element in `xml`, in order (self-closing ones give nothing). */
export function elementTexts(xml: string, tag: string, withAttributes: boolean): string[] {
  return Array.from(xmlElements(xml, tag, withAttributes), (element) => element.body);
}

/** Entries of `names` that match `pattern` (one capture group of digits), in the numeric order of the digits. */
export function numberedEntries(names: readonly string[], pattern: RegExp): string[] {
  return names
    .map((name) => ({ name, match: pattern.exec(name) }))
    .filter((entry): entry is { name: string; match: RegExpExecArray } => entry.match !== null)
    .sort((a, b) => Number(a.match[1]) - Number(b.match[1]))
    .map((entry) => entry.name);
}
