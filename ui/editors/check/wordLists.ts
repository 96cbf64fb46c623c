// The word lists of the Danish grammar rules, all in lower case.

const words = (list: string) => new Set(list.split(' '));

/** Infinitives. */
export const VERBS = words(
  'acceptere analysere anvende argumentere bede begynde beholde beskrive beslutte bestemme betale betyde bevise ' +
    'bevæge blive bo bringe bruge bygge dele diskutere drikke dø elske forklare forstå fortælle fortsætte forsøge ' +
    'forvente fremstå få føle følge give glemme gå gøre have hedde hente hjælpe holde huske håbe høre ligge lægge ' +
    'kende kigge komme købe lave lede leve lide love medføre mene miste møde nå opleve opnå oprette påvirke regne ' +
    'rejse ringe sende sidde sige skabe skrive slutte snakke sove spise spørge starte stille stoppe stå svare tabe ' +
    'tage tale tilbyde tro træffe tænke udelade udtrykke undersøge undgå vente vide virke vise vælge være vokse ' +
    'ændre ønske åbne',
);

/** Infinitives whose present form is also a noun (læser, maler). */
export const NOUN_VERBS = words('løbe køre bage læse male spille arbejde lære');

/** Present forms that are not the infinitive plus r. */
export const IRREGULAR_PRESENT: ReadonlyMap<string, string> = new Map([
  ['være', 'er'],
  ['have', 'har'],
  ['gøre', 'gør'],
  ['vide', 'ved'],
]);

export const MODALS = words('kan vil skal må bør kunne ville skulle måtte burde at');

/** Adverbs that may stand between a modal and its verb. */
export const ADVERBS = words('ikke også godt gerne bare selv aldrig altid nok jo');

export const PRONOUNS = words('jeg han hun vi de');

export const FIXED_SPELLINGS: ReadonlyMap<string, string> = new Map([
  ['ihvertfald', 'i hvert fald'],
  ['iøvrigt', 'i øvrigt'],
  ['ialt', 'i alt'],
  ['idag', 'i dag'],
  ['imorgen', 'i morgen'],
  ['igår', 'i går'],
  ['istedet', 'i stedet'],
  ['tilsidst', 'til sidst'],
  ['iorden', 'i orden'],
  ['ligepludselig', 'lige pludselig'],
  ['addresse', 'adresse'],
  ['interresant', 'interessant'],
  ['intereseret', 'interesseret'],
  ['desvære', 'desværre'],
  ['selvfølig', 'selvfølgelig'],
  ['parantes', 'parentes'],
]);

export const PHRASES: ReadonlyMap<string, { fix: string; message: string }> = new Map([
  ['nogen gange', { fix: 'nogle gange', message: 'Det hedder “nogle gange”.' }],
]);

/** After these a full stop does not end the sentence. */
export const ABBREVIATIONS = words(
  'eks osv evt mfl inkl ekskl ang jvf vha pga mht fig tlf kap dvs etc bla feks sml red mio mia maks ift iht hhv',
);

/** Words the spelling check never flags. */
export const NEVER_FLAGGED = words('medias');

export const LONG_SENTENCE_WORDS = 40;
