// What the sources tab shows: the assignment's sources in reference-list
// order, and which of them the assignment's own texts cite.

import { listAssignmentTexts } from '../../data/assignments';
import { listAssignmentSources, type SourceRow } from '../../data/sources';
import { sortSources } from '../../editors/rich/sources/apa';
import { citedInStoredContent } from '../../editors/rich/sources/sourceNodes';

export interface SourcesTabData {
  sources: SourceRow[];
  cited: ReadonlySet<string>;
}

/** Reloaded on these changes, content saves included: a citation typed in counts at once. */
export const SOURCES_TAB_TABLES = ['source', 'assignment_source', 'note', 'note.content'];

export async function loadSourcesTab(assignmentId: string): Promise<SourcesTabData> {
  const [sources, texts] = await Promise.all([listAssignmentSources(assignmentId), listAssignmentTexts(assignmentId)]);
  const cited = new Set<string>();
  for (const text of texts) for (const id of citedInStoredContent(text.content_json)) cited.add(id);
  return { sources: sortSources(sources), cited };
}
