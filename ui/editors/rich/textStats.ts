// The statistics line under the text: words, characters with and without
// spaces, and standard pages of 2,400 characters.

const WORD = /[\p{L}\p{N}][\p{L}\p{N}'’\-.,/]*/gu;
const STANDARD_PAGE = 2400;

export interface TextStats {
  words: number;
  chars: number;
  charsWithoutSpaces: number;
  pages: number;
}

export function textStats(text: string): TextStats {
  const spaced = text.replace(/\u00a0/g, ' ');
  const chars = spaced.replace(/[\r\n]+/g, ' ').trim().length;
  return {
    words: spaced.match(WORD)?.length ?? 0,
    chars,
    charsWithoutSpaces: spaced.replace(/\s/g, '').length,
    pages: chars / STANDARD_PAGE,
  };
}

const whole = new Intl.NumberFormat('da-DK', { maximumFractionDigits: 0 });
const oneDecimal = new Intl.NumberFormat('da-DK', { minimumFractionDigits: 1, maximumFractionDigits: 1 });

export function textStatsLine(text: string): string {
  const stats = textStats(text);
  return `${whole.format(stats.words)} ord · ${whole.format(stats.chars)} tegn inkl. mellemrum · ${whole.format(stats.charsWithoutSpaces)} uden · ${oneDecimal.format(stats.pages)} normalsider`;
}
