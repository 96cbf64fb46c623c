// The files of a note or an assignment: a row of chips under a dashed
// border that takes dropped files, with the button that chooses more. Images
// can be dragged into the open editor or put in with their insert button.

import { useRef, useState, type DragEvent, type ReactNode } from 'react';
import { ImagePlus, Paperclip, X } from 'lucide-react';
import { deleteAttachment, listAttachments, type AttachmentOwnerType, type PickedFile } from '../data/attachments';
import type { AttachmentRow } from '../data/orphanAttachments';
import { useLiveQuery } from '../data/useLiveQuery';
import { ATTACHMENT_DRAG_TYPE, currentImageTarget } from './imageDropTargets';
import { Button } from '../shell/kit/Button';
import { useDialogs } from '../shell/kit/dialogs';
import { classNames, formatBytes } from '../shell/kit/format';
import { LoadError } from '../shell/kit/LoadError';
import { useAction } from '../shell/kit/useAction';
import { useToast } from '../shell/kit/toast';
import { useHostDrop } from '../shell/hostFileDrops';
import { attachFiles } from './attachFiles';
import { chooseInHostDialog, choosesInHostDialog } from './chooseFiles';
import { AttachmentViewer } from './AttachmentViewer';
import { fileIcon, isImageMime } from './fileIcon';
import './attachments.css';

const carriesFiles = (event: DragEvent) => Array.from(event.dataTransfer?.types ?? []).includes('Files');

const folderName = (path: string) => path.slice(path.lastIndexOf('/') + 1);

/** A folder is not a file to attach: its files are, one by one. */
export function folderRefusedMessage(folders: readonly string[]): string {
  const names = folders.map((path) => `“${folderName(path)}”`).join(', ');
  return `${folders.length === 1 ? 'Mappen' : 'Mapperne'} ${names} kan ikke vedhæftes: vedhæft filerne i ${folders.length === 1 ? 'den' : 'dem'}.`;
}

export interface AttachmentListProps {
  ownerType: AttachmentOwnerType;
  ownerId: string;
  hint: string;
  /** The page's own buttons in the viewer of a file (its conversions), beside the way out. */
  viewerActions?: (attachment: AttachmentRow, close: () => void) => ReactNode;
}

export function AttachmentList({ ownerType, ownerId, hint, viewerActions }: AttachmentListProps) {
  const action = useAction();
  const toast = useToast();
  const { confirm } = useDialogs();
  const input = useRef<HTMLInputElement>(null);
  const [busy, setBusy] = useState(false);
  const [over, setOver] = useState(false);
  const [viewing, setViewing] = useState<AttachmentRow | null>(null);
  const { data, error, reload } = useLiveQuery(() => listAttachments(ownerType, ownerId), [ownerType, ownerId]);

  const store = async (files: PickedFile[]) => {
    if (files.length === 0) return;
    setBusy(true);
    await action(attachFiles, 'Fil vedhæftet')(ownerType, ownerId, files);
    setBusy(false);
  };

  // Files dropped from another program on the desktop, as the host names them.
  const hostDrop = useHostDrop(({ files, folders }) => {
    if (folders.length > 0) toast(folderRefusedMessage(folders), 'error');
    void store(files);
    return true;
  });

  const choose = async () => {
    if (!choosesInHostDialog()) return input.current?.click();
    const chosen = await action(chooseInHostDialog)();
    if (chosen) await store(chosen);
  };

  const remove = async (row: AttachmentRow) => {
    const yes = await confirm({
      title: 'Fjern vedhæftet fil?',
      danger: true,
      confirmLabel: 'Slet fil',
      body: `“${row.file_name}” slettes fra TAVRUN. Hvis billedet også er sat ind på siden, vil det ikke længere kunne vises.`,
    });
    if (yes) await action(deleteAttachment, 'Fil slettet')(row.id);
  };

  return (
    <section
      ref={hostDrop}
      className={classNames('attachment-list', over && 'attachment-list-over')}
      aria-label="Vedhæftede filer"
      onDragOver={(event) => {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        setOver(true);
      }}
      onDragLeave={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setOver(false);
      }}
      onDrop={(event) => {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        setOver(false);
        void store([...event.dataTransfer.files]);
      }}
    >
      <div className="attachment-list-head">
        <span className="attachment-list-title">Vedhæftede filer</span>
        <Button variant="soft" size="sm" disabled={busy} onClick={() => void choose()}>
          <Paperclip size={14} aria-hidden />
          {busy ? 'Gemmer…' : 'Vedhæft filer'}
        </Button>
        <input
          ref={input}
          type="file"
          multiple
          hidden
          data-testid="attachment-input"
          onChange={(event) => {
            const files = [...(event.target.files ?? [])];
            event.target.value = '';
            void store(files);
          }}
        />
      </div>
      {error ? (
        <LoadError title="Filerne kunne ikke indlæses" error={error} onRetry={reload} compact />
      ) : data && data.length === 0 ? (
        <p className="attachment-list-hint">{hint}</p>
      ) : (
        <div className="attachment-chips">
          {(data ?? []).map((row) => (
            <AttachmentChip key={row.id} row={row} onOpen={() => setViewing(row)} onRemove={() => void remove(row)} />
          ))}
        </div>
      )}
      {viewing && (
        <AttachmentViewer
          attachment={viewing}
          onClose={() => setViewing(null)}
          actions={viewerActions?.(viewing, () => setViewing(null))}
        />
      )}
    </section>
  );
}

function AttachmentChip({ row, onOpen, onRemove }: { row: AttachmentRow; onOpen: () => void; onRemove: () => void }) {
  const image = isImageMime(row.mime);
  const Icon = fileIcon(row.mime);
  return (
    <div
      className="attachment-chip"
      draggable={image}
      onDragStart={(event) => {
        if (!image) return;
        event.dataTransfer.setData(ATTACHMENT_DRAG_TYPE, JSON.stringify({ id: row.id, name: row.file_name }));
        event.dataTransfer.effectAllowed = 'copy';
      }}
    >
      <Icon size={16} aria-hidden className={image ? 'attachment-icon-image' : 'attachment-icon'} />
      {/* A drag that starts on the button would not start at all: the button itself is draggable too. */}
      <button
        type="button"
        className="attachment-name"
        draggable={image}
        title={`${row.file_name} · ${formatBytes(row.size)}`}
        onClick={onOpen}
      >
        {row.file_name}
      </button>
      {image && (
        <button
          type="button"
          className="attachment-chip-button"
          title="Indsæt billedet (eller træk det derhen, hvor det skal være)"
          aria-label={`Indsæt ${row.file_name}`}
          onClick={() => currentImageTarget()?.place(row.id, row.file_name)}
        >
          <ImagePlus size={14} aria-hidden />
        </button>
      )}
      <button type="button" className="attachment-chip-button" title="Fjern" aria-label={`Fjern ${row.file_name}`} onClick={onRemove}>
        <X size={14} aria-hidden />
      </button>
    </div>
  );
}
