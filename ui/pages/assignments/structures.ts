// The starting structures a new text assignment may begin with: headings a
// student fills in and may change afterwards. These are the only templates.

export interface Structure {
  id: string;
  name: string;
  description: string;
  headings: readonly string[];
}

export const STRUCTURES: readonly Structure[] = [
  {
    id: 'synopsis',
    name: 'Synopsis',
    description: 'Problemformulering, redegørelse, analyse, diskussion og konklusion.',
    headings: ['Problemformulering', 'Redegørelse', 'Analyse', 'Diskussion', 'Konklusion', 'Litteraturliste'],
  },
  {
    id: 'rapport',
    name: 'Rapport',
    description: 'Indledning, teori, metode, resultater, diskussion og konklusion.',
    headings: ['Indledning', 'Teori', 'Metode', 'Resultater', 'Diskussion', 'Konklusion', 'Litteraturliste'],
  },
  {
    id: 'analyse',
    name: 'Analyse',
    description: 'Præsentation af materialet, analyse og perspektivering.',
    headings: ['Indledning', 'Præsentation af materialet', 'Analyse', 'Perspektivering', 'Konklusion', 'Litteraturliste'],
  },
  {
    id: 'referat',
    name: 'Referat',
    description: 'Formål, hovedpunkter og opfølgning.',
    headings: ['Formål', 'Hovedpunkter', 'Beslutninger og opfølgning'],
  },
  {
    id: 'fremlaeggelse',
    name: 'Mundtlig fremlæggelse',
    description: 'Opbygning af en fremlæggelse — brug talekort og slides til resten.',
    headings: ['Indledning', 'Hoveddel', 'Eksempler og dokumentation', 'Afslutning', 'Mulige spørgsmål'],
  },
];

export const NO_STRUCTURE_HINT = 'Valgfri — overskrifter, du selv kan ændre bagefter.';

/** The structure as stored rich text: each heading at level 2, then an empty paragraph. */
export function structureJson(structure: Structure): string {
  const content = structure.headings.flatMap((text) => [
    { type: 'heading', attrs: { level: 2 }, content: [{ type: 'text', text }] },
    { type: 'paragraph' },
  ]);
  return JSON.stringify({ type: 'doc', content });
}
