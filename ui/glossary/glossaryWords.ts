// The word lists of glossary discovery, compared in lower case: small words
// that never start or end a term, and long everyday words that are never terms.

export const GLOSSARY_STOPWORDS: ReadonlySet<string> = new Set([
  'og', 'i', 'jeg', 'det', 'at', 'en', 'den', 'til', 'er', 'som', 'på', 'de', 'med', 'han', 'af', 'for',
  'ikke', 'der', 'var', 'mig', 'sig', 'men', 'et', 'har', 'om', 'vi', 'min', 'havde', 'ham', 'hun', 'nu',
  'over', 'da', 'fra', 'du', 'ud', 'sin', 'dem', 'os', 'op', 'man', 'hans', 'hvor', 'eller', 'hvad', 'skal',
  'selv', 'her', 'alle', 'vil', 'blev', 'kunne', 'ind', 'når', 'være', 'dog', 'noget', 'ville', 'jo', 'deres',
  'efter', 'ned', 'skulle', 'denne', 'end', 'dette', 'mit', 'også', 'under', 'have', 'dig', 'anden', 'hende',
  'mine', 'alt', 'meget', 'sit', 'sine', 'vor', 'mod', 'disse', 'hvis', 'din', 'nogle', 'hos', 'blive',
  'mange', 'ad', 'bliver', 'hendes', 'været', 'sådan', 'kan', 'hvordan', 'hvorfor', 'fordi', 'så', 'mere',
  'mest', 'bare', 'lige', 'godt', 'ved', 'får', 'fik', 'få', 'nok', 'helt', 'hver', 'hvert', 'hvilke',
  'hvilken', 'hvem', 'their', 'them', 'they', 'this', 'that', 'these', 'those', 'there', 'what', 'when',
  'which', 'where', 'who', 'will', 'with', 'would', 'about', 'after', 'again', 'against', 'because', 'before',
  'being', 'between', 'both', 'during', 'each', 'from', 'further', 'having', 'here', 'into', 'more', 'most',
  'other', 'same', 'some', 'such', 'than', 'then', 'through', 'until', 'very', 'were', 'while', 'your',
]);

export const GLOSSARY_GENERIC_WORDS: ReadonlySet<string> = new Set([
  'selvfølgelig', 'forskellige', 'forskellig', 'forskelligt', 'eksempel', 'eksempler', 'eksempelvis',
  'igennem', 'desuden', 'derudover', 'alligevel', 'nemlig', 'således', 'imidlertid', 'overhovedet',
  'egentlig', 'egentligt', 'simpelthen', 'faktisk', 'ligesom', 'mennesker', 'menneske', 'problemet',
  'problemer', 'spørgsmål', 'spørgsmålet', 'opgaven', 'opgaver', 'opgave', 'teksten', 'tekster', 'afsnittet',
  'afsnit', 'kapitel', 'kapitlet', 'vigtigt', 'vigtige', 'betyder', 'beskriver', 'beskrive', 'forklare',
  'forklarer', 'forklaring', 'analysere', 'analysen', 'konklusion', 'konklusionen', 'indledning',
  'indledningen', 'afslutning', 'afslutningen', 'hvilket', 'hvorimod', 'herunder', 'herefter', 'derefter',
  'derfor', 'dermed', 'allerede', 'pludselig', 'samtidig', 'samtidigt', 'nogenlunde', 'ligeledes',
  'forholdsvis', 'næsten', 'endnu', 'stadig', 'stadigvæk', 'gennem', 'omkring', 'mellem', 'udover',
  'hinanden', 'hinandens', 'tidligere', 'senere', 'fremtiden', 'fremtid', 'personer', 'person', 'personen',
  'noget', 'nogen', 'ingenting', 'altid', 'aldrig', 'muligvis', 'sikkert', 'sandsynligvis', 'ihvertfald',
  'eventuelt', 'følgende', 'ovenstående', 'nedenstående', 'sammen', 'samlet', 'bestemt', 'bestemte',
  'generelt', 'generel', 'almindelig', 'almindelige', 'særligt', 'specielt', 'specielle', 'tydeligt',
  'tydelig', 'anderledes', 'aflevering', 'afleveres', 'aflevere', 'fredag', 'mandag', 'tirsdag', 'onsdag',
  'torsdag', 'lørdag', 'søndag', 'januar', 'februar', 'marts', 'april', 'juni', 'juli', 'august', 'september',
  'oktober', 'november', 'december', 'lektier', 'huskeliste', 'klassen', 'læreren', 'underviser',
]);
