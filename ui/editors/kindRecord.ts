// What a note kind's folder gives the registry: the frame its editor sits in,
// how its stored content is checked, opened, shown and downloaded. The
// registry adds the kind's texts and icon; nothing outside the kind's folder
// decides these things again.

import type { ComponentType, LazyExoticComponent } from 'react';
import type { ExportFormat } from '../export/choices';
import type { CheckResult } from './contentGuard';
import type { EditorProps, PreviewProps } from './editorProps';

export type EditorFrame = 'plain' | 'paper' | 'full';

export interface ExportRequest {
  title: string;
  subtitle: string;
  /** The stored content, already checked by the kind; '' is empty content. */
  contentJson: string;
  format: ExportFormat;
}

export interface KindDownload {
  /** The formats offered, in menu order. */
  formats: readonly ExportFormat[];
  /** Why a format this kind does not offer is refused. */
  wrongFormat: string;
  /** Why content that fails the kind's check is not exported. */
  unsafeContent: string;
  /** Writes the content in one of `formats` and hands it to the save: the saved path or file name, null after a cancel. */
  write: (request: ExportRequest) => Promise<string | null>;
}

export interface KindRecord {
  frame: EditorFrame;
  /** Whether the stored content may be opened by this kind's editor; blank content is a new note and passes. */
  checkContent: (json: string | null | undefined) => CheckResult;
  /** How a note of this kind is downloaded; null while it cannot be. */
  download: KindDownload | null;
  /** Loaded on first use. */
  Editor: LazyExoticComponent<ComponentType<EditorProps>>;
  /** A read-only view of the content; loaded on first use. */
  Preview: LazyExoticComponent<ComponentType<PreviewProps>>;
}
