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

/** The contents of every `<tag>` or `<tag …>` element in `xml`, in order (self-closing ones give nothing). */
export function elementTexts(xml: string, tag: string, withAttributes: boolean): string[] {
  const open = withAttributes ? `<${tag}(?:\\s[^>]*)?>` : `<${tag}>`;
  const pattern = new RegExp(`${open}([\\s\\S]*?)</${tag}>`, 'g');
  return Array.from(xml.matchAll(pattern), (match) => match[1]);
}

/** Entries of `names` that match `pattern` (one capture group of digits), in the numeric order of the digits. */
export function numberedEntries(names: readonly string[], pattern: RegExp): string[] {
  return names
    .map((name) => ({ name, match: pattern.exec(name) }))
    .filter((entry): entry is { name: string; match: RegExpExecArray } => entry.match !== null)
    .sort((a, b) => Number(a.match[1]) - Number(b.match[1]))
    .map((entry) => entry.name);
}
