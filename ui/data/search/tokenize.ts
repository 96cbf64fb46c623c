// Words as the search index and its queries see them: lower case, no stop
// words, no one-letter words or short numbers, and a light Danish stemmer so
// that "opgave", "opgaven" and "opgaverne" meet in one index term.

// Compared after lower-casing and before stemming.
export const STOPWORDS: ReadonlySet<string> = new Set([
  'og', 'i', 'jeg', 'det', 'at', 'en', 'den', 'til', 'er', 'som', 'på', 'de', 'med', 'han', 'af', 'for', 'ikke',
  'der', 'var', 'mig', 'sig', 'men', 'et', 'har', 'om', 'vi', 'min', 'havde', 'ham', 'hun', 'nu', 'over', 'da',
  'fra', 'du', 'ud', 'sin', 'dem', 'os', 'op', 'man', 'hans', 'hvor', 'eller', 'hvad', 'skal', 'selv', 'her',
  'alle', 'vil', 'blev', 'kunne', 'ind', 'når', 'være', 'dog', 'noget', 'ville', 'jo', 'deres', 'efter', 'ned',
  'skulle', 'denne', 'end', 'dette', 'mit', 'også', 'under', 'have', 'dig', 'anden', 'hende', 'mine', 'alt',
  'meget', 'sit', 'sine', 'vor', 'mod', 'disse', 'hvis', 'din', 'nogle', 'hos', 'blive', 'mange', 'ad', 'bliver',
  'hendes', 'været', 'thi', 'jer', 'sådan', 'kan', 'hvordan', 'hvorfor', 'fordi', 'så', 'mere', 'mest', 'bare',
  'lige', 'godt', 'ved', 'får', 'fik', 'få', 'nok', 'helt', 'hver', 'hvert', 'hvilke', 'hvilken', 'hvem', 'the',
  'a', 'an', 'and', 'or', 'of', 'to', 'in', 'is', 'are', 'was', 'were', 'be', 'been', 'on', 'with', 'as', 'by',
  'this', 'that', 'these', 'those', 'it', 'its', 'from', 'not', 'but', 'if', 'then', 'than', 'so', 'do', 'does',
  'did', 'can', 'will', 'would', 'should', 'about', 'into', 'also',
]);

// Tried in this order; only the first that fits is removed.
export const STEM_SUFFIXES: readonly string[] = [
  'ernes', 'erne', 'ende', 'enes', 'ene', 'eres', 'erer', 'ets', 'ens', 'ers', 'er', 'en', 'et', 'es', 'e', 's',
];

const MIN_STEMMED_LENGTH = 6;
const MIN_STEM_LENGTH = 4;

/** Every maximal run of letters and digits; the index's notion of a word. */
export const WORD_PATTERN = /[\p{L}\p{N}]+/gu;

const ONLY_DIGITS = /^[0-9]+$/;

/** A lower-case word with at most one Danish suffix removed; short words stay as they are. */
export function stem(word: string): string {
  if (word.length < MIN_STEMMED_LENGTH) return word;
  for (const suffix of STEM_SUFFIXES) {
    if (word.endsWith(suffix) && word.length - suffix.length >= MIN_STEM_LENGTH) {
      return word.slice(0, word.length - suffix.length);
    }
  }
  return word;
}

/** Whether a lower-case word takes part in the index at all. */
export function isIndexWord(word: string): boolean {
  if (word.length < 2 || STOPWORDS.has(word)) return false;
  // Years such as 2026 stay; "12" and "1" carry no meaning of their own.
  return !(word.length < 3 && ONLY_DIGITS.test(word));
}

/** The index terms of a text, in order, repeats included. */
export function tokenize(text: string): string[] {
  const terms: string[] = [];
  for (const [word] of text.toLowerCase().matchAll(WORD_PATTERN)) {
    if (isIndexWord(word)) terms.push(stem(word));
  }
  return terms;
}

/** A text's index terms with how often each occurs, and how many there are in all. */
export interface TermCounts {
  counts: Map<string, number>;
  length: number;
}

const WORD_CHAR = /[\p{L}\p{N}]/u;

/**
 * Whether the code point at `at` is a letter or digit, as WORD_PATTERN sees
 * it; ASCII and Latin-1 by their codes, the rest through the pattern.
 */
function isWordCode(code: number, text: string, at: number): boolean {
  if (code < 0x80) return (code >= 0x61 && code <= 0x7a) || (code >= 0x30 && code <= 0x39) || (code >= 0x41 && code <= 0x5a);
  if (code <= 0xff) {
    // ª ² ³ µ ¹ º ¼ ½ ¾, and the letters from À on but × and ÷.
    if (code >= 0xc0) return code !== 0xd7 && code !== 0xf7;
    return code === 0xaa || code === 0xb2 || code === 0xb3 || code === 0xb5 || code === 0xb9 || code === 0xba || (code >= 0xbc && code <= 0xbe);
  }
  return WORD_CHAR.test(String.fromCodePoint(text.codePointAt(at)!));
}

/** How many code units the character at `at` takes: two for a surrogate pair, one for anything else, a lone surrogate too. */
function unitsAt(code: number, text: string, at: number): number {
  if (code < 0xd800 || code > 0xdbff) return 1;
  const low = text.charCodeAt(at + 1);
  return low >= 0xdc00 && low <= 0xdfff ? 2 : 1;
}

/**
 * What `tokenize` gives, counted. The words are found by a scan of the
 * character codes (a pattern's match objects cost several times more, and a
 * first build reads every word of every note), and each distinct word is
 * checked and stemmed once, not at every occurrence.
 */
export function countTokens(text: string): TermCounts {
  const lower = text.toLowerCase();
  const words = new Map<string, number>();
  const end = lower.length;
  let at = 0;
  while (at < end) {
    const code = lower.charCodeAt(at);
    if (!isWordCode(code, lower, at)) {
      at += unitsAt(code, lower, at);
      continue;
    }
    const start = at;
    while (at < end) {
      const next = lower.charCodeAt(at);
      if (!isWordCode(next, lower, at)) break;
      at += unitsAt(next, lower, at);
    }
    const word = lower.slice(start, at);
    words.set(word, (words.get(word) ?? 0) + 1);
  }
  const counts = new Map<string, number>();
  let length = 0;
  for (const [word, count] of words) {
    if (!isIndexWord(word)) continue;
    const term = stem(word);
    counts.set(term, (counts.get(term) ?? 0) + count);
    length += count;
  }
  return { counts, length };
}
