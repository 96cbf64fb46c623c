// The guide's fixed lists: its steps, in order, and the subjects it offers
// as one-press suggestions.

export const GUIDE_STEPS = ['Velkommen', 'Uddannelse', 'Fag', 'Klar'] as const;

export const SUGGESTED_SUBJECTS = ['Dansk', 'Engelsk', 'Matematik', 'Historie', 'Samfundsfag'] as const;

/** The setting that says whether the guide is to be shown: missing (never decided), "show" or "done". */
export const GUIDE_KEY = 'guide';
