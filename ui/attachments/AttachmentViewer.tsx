// One file in a dialog: pictures and PDFs drawn from their object URL, other
// files as the text TAVRUN has read from them, and the way out to the
// system's own program.

import { useEffect, useState, type ReactNode } from 'react';
import { getAttachmentText } from '../data/attachmentText';
import { attachmentStore, attachmentUrl } from '../data/attachmentStore';
import type { AttachmentRow } from '../data/orphanAttachments';
import { useLiveQuery } from '../data/useLiveQuery';
import { Button } from '../shell/kit/Button';
import { errorText } from '../shell/kit/errorText';
import { formatBytes } from '../shell/kit/format';
import { LoadError } from '../shell/kit/LoadError';
import { Modal } from '../shell/kit/Modal';
import { useToast } from '../shell/kit/toast';
import { fileKind } from './extract/fileKind';
import './attachments.css';

export const NOT_FOUND_MESSAGE = 'Filen blev ikke fundet i den lokale lagring.';
export const UNSHOWABLE_MESSAGE = 'Denne filtype kan ikke vises inde i TAVRUN. Åbn den i dit standardprogram.';
export const OPEN_FAILED_MESSAGE = 'Filen kunne ikke åbnes';

const shownInside = (mime: string) => mime.startsWith('image/') || mime === 'application/pdf';

type Url = { state: 'loading' } | { state: 'ready'; url: string } | { state: 'missing' };

/** `actions`: the calling page's own buttons for this file, beside the way out. */
export function AttachmentViewer({ attachment, onClose, actions }: { attachment: AttachmentRow; onClose: () => void; actions?: ReactNode }) {
  const toast = useToast();
  const inside = shownInside(attachment.mime) && attachment.mime !== 'image/svg+xml';
  const [url, setUrl] = useState<Url>({ state: 'loading' });
  const stored = useLiveQuery(() => getAttachmentText(attachment.id), [attachment.id], { tables: ['attachment_text'] });
  const text = stored.data;
  // A failed read is said as such, never shown as "no text".
  const textFailure = stored.error && !text?.text && (
    <LoadError title="Teksten i filen kunne ikke indlæses" error={stored.error} onRetry={stored.reload} compact />
  );

  useEffect(() => {
    if (!inside) return undefined;
    let current = true;
    attachmentUrl(attachment.storage_path, attachment.mime).then(
      (made) => current && setUrl({ state: 'ready', url: made }),
      (error: unknown) => {
        console.error(error);
        if (current) setUrl({ state: 'missing' });
      },
    );
    return () => {
      current = false;
    };
  }, [inside, attachment.storage_path, attachment.mime]);

  const openOutside = async () => {
    try {
      if (await attachmentStore.openExternally(attachment.storage_path)) return;
      const made = await attachmentUrl(attachment.storage_path, attachment.mime);
      window.open(made, '_blank', 'noopener');
    } catch (error) {
      console.error(error);
      // What failed and why, as the search palette says it.
      toast(`${OPEN_FAILED_MESSAGE}: ${errorText(error)}`, 'error');
    }
  };

  return (
    <Modal
      open
      width="lg"
      title={attachment.file_name}
      description={formatBytes(attachment.size)}
      onClose={onClose}
      footer={
        <>
          <Button variant="ghost" onClick={onClose}>
            Luk
          </Button>
          {actions}
          <Button variant="primary" onClick={() => void openOutside()}>
            Åbn i standardprogram
          </Button>
        </>
      }
    >
      {inside ? (
        <>
          {url.state === 'missing' && <p className="viewer-message">{NOT_FOUND_MESSAGE}</p>}
          {url.state === 'ready' &&
            (attachment.mime === 'application/pdf' ? (
              <iframe className="viewer-pdf" src={url.url} title={attachment.file_name} />
            ) : (
              <img className="viewer-image" src={url.url} alt={attachment.file_name} />
            ))}
          {text?.text && (
            <details className="viewer-text-section">
              <summary>Tekst, som TAVRUN har læst i filen (kan søges)</summary>
              <pre className="viewer-text">{text.text}</pre>
            </details>
          )}
          {textFailure}
        </>
      ) : (
        textFailure || <FileText row={attachment} text={text} />
      )}
    </Modal>
  );
}

function FileText({ row, text }: { row: AttachmentRow; text: { text: string; status: string } | null | undefined }) {
  const kind = fileKind(row.file_name, row.mime);
  if (text?.text) {
    const how = kind === 'pptx' ? ' (slide for slide, uden layout)' : kind === 'docx' ? ' (uden formatering)' : '';
    return (
      <>
        <p className="viewer-text-label">Tekstindholdet fra filen{how}:</p>
        <pre className="viewer-text viewer-text-block">{text.text}</pre>
      </>
    );
  }
  let message: string;
  if (!kind) message = UNSHOWABLE_MESSAGE;
  else if (text?.status === 'failed') message = 'Teksten i filen kunne ikke læses. Åbn den i dit standardprogram.';
  else if (text) message = 'Filen indeholder ingen tekst.';
  else if (text === null) message = 'Læser filens indhold…';
  else message = '';
  return message ? <p className="viewer-message">{message}</p> : null;
}
