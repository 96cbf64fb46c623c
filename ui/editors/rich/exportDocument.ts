// A stored rich text as the export document both writers read: blocks made
// flat (wrappers the writers do not know give their content in place), marks
// as run flags, citations as their in-text text and the reference list as
// its sorted entries. Pure: the sources are passed in.

import type { JSONContent } from '@tiptap/core';
import type { ExportBlock, ExportDocument, ExportRun } from '../../export/exportDocument';
import type { SourceRow } from '../../data/sources';
import { parseContent } from './richDocument';
import { isWebOrMailAddress } from './richExtensions';
import { BIBLIOGRAPHY_TEXT, mathDisplayText } from './richNodes';
import { inTextCitation, referenceRuns } from './sources/apa';
import { citedInContent, citedSources } from './sources/sourceNodes';

export const UNTITLED_EXPORT = 'Uden titel';

interface Context {
  sources: ReadonlyMap<string, SourceRow>;
  cited: SourceRow[];
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

function runsOf(nodes: readonly JSONContent[] | undefined, context: Context): ExportRun[] {
  const runs: ExportRun[] = [];
  for (const node of nodes ?? []) {
    switch (node.type) {
      case 'text': {
        const run: ExportRun = { text: node.text ?? '' };
        for (const mark of node.marks ?? []) {
          if (mark.type === 'bold' || mark.type === 'italic' || mark.type === 'underline' || mark.type === 'strike' || mark.type === 'code') {
            run[mark.type] = true;
          } else if (mark.type === 'link') {
            const href = text(mark.attrs?.href);
            if (isWebOrMailAddress(href)) run.link = href;
          }
        }
        runs.push(run);
        break;
      }
      case 'hardBreak':
        runs.push({ text: '\n' });
        break;
      case 'citation': {
        const source = context.sources.get(text(node.attrs?.source));
        runs.push({ text: source ? inTextCitation(source, text(node.attrs?.page)) : text(node.attrs?.label) || '(kilde)' });
        break;
      }
      case 'noteLink':
        runs.push({ text: text(node.attrs?.label) });
        break;
      default:
        if (node.content) runs.push(...runsOf(node.content, context));
    }
  }
  return runs;
}

function headingLevel(value: unknown): 1 | 2 | 3 {
  const level = Number(value);
  if (!Number.isInteger(level) || level < 1) return 1;
  return Math.min(level, 3) as 1 | 2 | 3;
}

function blocksOf(nodes: readonly JSONContent[] | undefined, context: Context): ExportBlock[] {
  const blocks: ExportBlock[] = [];
  for (const node of nodes ?? []) {
    switch (node.type) {
      case 'paragraph':
        blocks.push({ t: 'p', runs: runsOf(node.content, context) });
        break;
      case 'heading':
        blocks.push({ t: 'h', level: headingLevel(node.attrs?.level), runs: runsOf(node.content, context) });
        break;
      case 'bulletList':
      case 'orderedList':
      case 'taskList':
        blocks.push({
          t: 'list',
          ordered: node.type === 'orderedList',
          items: (node.content ?? []).map((item) => ({
            ...(node.type === 'taskList' ? { checked: item.attrs?.checked === true } : {}),
            blocks: blocksOf(item.content, context),
          })),
        });
        break;
      case 'blockquote':
        blocks.push({ t: 'quote', blocks: blocksOf(node.content, context) });
        break;
      case 'codeBlock':
        blocks.push({ t: 'code', text: (node.content ?? []).map((child) => child.text ?? '').join('') });
        break;
      case 'horizontalRule':
        blocks.push({ t: 'hr' });
        break;
      case 'image': {
        const attachment = text(node.attrs?.attachment);
        if (attachment) blocks.push({ t: 'image', attachment, alt: text(node.attrs?.alt) });
        break;
      }
      case 'table':
        blocks.push({
          t: 'table',
          rows: (node.content ?? []).map((row) =>
            (row.content ?? []).map((cell) => ({ header: cell.type === 'tableHeader', blocks: blocksOf(cell.content, context) })),
          ),
        });
        break;
      case 'bibliography':
        blocks.push({ t: 'h', level: 2, runs: [{ text: BIBLIOGRAPHY_TEXT }] });
        blocks.push({
          t: 'bibliography',
          entries: context.cited.map((source) => referenceRuns(source).map((run) => (run.italic ? { text: run.text, italic: true } : { text: run.text }))),
        });
        break;
      case 'mathCalc': {
        const display = mathDisplayText(text(node.attrs?.expr), text(node.attrs?.result));
        if (display) blocks.push({ t: 'p', runs: [{ text: display }] });
        break;
      }
      default:
        if (node.content) blocks.push(...blocksOf(node.content, context));
    }
  }
  return blocks;
}

export interface ExportOptions {
  title: string;
  subtitle: string;
  /** All sources of the library. */
  sources: readonly SourceRow[];
}

/** The export document of stored content; '' is an empty document. Throws on text that is not JSON. */
export function toExportDocument(contentJson: string, options: ExportOptions): ExportDocument {
  const root: JSONContent = contentJson.trim() ? (JSON.parse(contentJson) as JSONContent) : parseContent('');
  const sources = new Map(options.sources.map((source) => [source.id, source]));
  const cited = citedSources(citedInContent(root), (id) => sources.get(id));
  return {
    title: options.title.trim() || UNTITLED_EXPORT,
    subtitle: options.subtitle,
    blocks: blocksOf(root.content, { sources, cited }),
  };
}
