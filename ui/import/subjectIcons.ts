// A new subject made by an import gets an icon its name suggests, so that a
// folder called "Biologi C" looks like biology in the sidebar at once.

/** Tried in order against the name in lower case; the first whose pattern occurs anywhere wins. */
export const SUBJECT_ICON_RULES: ReadonlyArray<{ patterns: readonly string[]; icon: string }> = [
  { patterns: ['programmering', 'informatik', '\\bit\\b', 'datalogi'], icon: 'code' },
  { patterns: ['mat', 'algebra', 'statisti'], icon: 'calc' },
  { patterns: ['bio', 'naturfag', 'natur/teknologi'], icon: 'bio' },
  { patterns: ['fysik', 'kemi'], icon: 'atom' },
  { patterns: ['geograf'], icon: 'globe' },
  { patterns: ['histor'], icon: 'history' },
  { patterns: ['engelsk', 'tysk', 'fransk', 'spansk', 'latin', 'italiensk', 'kinesisk', 'arabisk', 'sprog'], icon: 'lang' },
  { patterns: ['dansk', 'litteratur', 'religion', 'kristendom', 'filosofi', 'oldtid'], icon: 'book' },
  { patterns: ['samfund', 'økonomi', 'erhverv', 'afsætning', 'virksomhed'], icon: 'econ' },
  { patterns: ['musik'], icon: 'music' },
  { patterns: ['kunst', 'billed'], icon: 'art' },
  { patterns: ['idræt', 'sport'], icon: 'sport' },
  { patterns: ['psykologi'], icon: 'psych' },
  { patterns: ['design', 'arkitektur'], icon: 'design' },
  { patterns: ['sundhed', 'sygepleje'], icon: 'health' },
  { patterns: ['jura', '\\bret\\b'], icon: 'law' },
  { patterns: ['håndværk', 'sløjd', 'teknologi'], icon: 'craft' },
];

// "\b" is a boundary between [A-Za-z0-9_] and anything else, as the rules
// mean it; every other character of a pattern stands for itself.
function patternExpression(pattern: string): RegExp {
  const parts = pattern.split('\\b').map((part) => part.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&'));
  return new RegExp(parts.join('\\b'));
}

const RULES = SUBJECT_ICON_RULES.map(({ patterns, icon }) => ({ icon, expressions: patterns.map(patternExpression) }));

/** The icon key the subject's name suggests, or null when no rule matches. */
export function guessSubjectIcon(name: string): string | null {
  const lower = name.toLowerCase();
  return RULES.find(({ expressions }) => expressions.some((expression) => expression.test(lower)))?.icon ?? null;
}
