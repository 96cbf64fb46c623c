// The export document: a rich text flattened into the few block kinds both
// document writers know. The editors make it, the writers write it; it sits
// with the writers, which every editor may reach.

export interface ExportRun {
  /** May hold "\n" (a line break). */
  text: string;
  bold?: boolean;
  italic?: boolean;
  underline?: boolean;
  strike?: boolean;
  code?: boolean;
  /** Only http:, https: and mailto: addresses. */
  link?: string;
}

export interface ExportListItem {
  /** Only for task lists. */
  checked?: boolean;
  blocks: ExportBlock[];
}

export interface ExportCell {
  header: boolean;
  blocks: ExportBlock[];
}

export type ExportBlock =
  | { t: 'p'; runs: ExportRun[] }
  | { t: 'h'; level: 1 | 2 | 3; runs: ExportRun[] }
  | { t: 'list'; ordered: boolean; items: ExportListItem[] }
  | { t: 'quote'; blocks: ExportBlock[] }
  | { t: 'code'; text: string }
  | { t: 'hr' }
  | { t: 'image'; attachment: string; alt: string }
  | { t: 'table'; rows: ExportCell[][] }
  | { t: 'bibliography'; entries: ExportRun[][] };

export interface ExportDocument {
  title: string;
  subtitle: string;
  blocks: ExportBlock[];
}

/** A picture ready for a writer; `bytes` only, so a picture is held once. */
export interface ExportPicture {
  bytes: Uint8Array;
  w: number;
  h: number;
  type: 'PNG' | 'JPEG';
}

export type ExportPictures = ReadonlyMap<string, ExportPicture>;

/** The distinct attachment ids of all pictures, nested ones too, in order of first appearance. */
export function collectImages(blocks: readonly ExportBlock[]): string[] {
  const found = new Set<string>();
  const visit = (list: readonly ExportBlock[]) => {
    for (const block of list) {
      if (block.t === 'image') found.add(block.attachment);
      else if (block.t === 'quote') visit(block.blocks);
      else if (block.t === 'list') for (const item of block.items) visit(item.blocks);
      else if (block.t === 'table') for (const row of block.rows) for (const cell of row) visit(cell.blocks);
    }
  };
  visit(blocks);
  return [...found];
}
