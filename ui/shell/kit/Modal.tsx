// The modal dialog. Escape is caught on the window in the capture phase so it
// never reaches the page underneath; focus moves into the card on open and
// back to where it was on close.

import { useEffect, useId, useLayoutEffect, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { X } from 'lucide-react';
import { classNames } from './format';

export type ModalWidth = 'sm' | 'md' | 'lg';

export interface ModalProps {
  open: boolean;
  onClose: () => void;
  title: ReactNode;
  description?: ReactNode;
  children?: ReactNode;
  footer?: ReactNode;
  width?: ModalWidth;
}

const FIRST_FOCUS = ['[data-autofocus]', 'input, textarea, select, button.primary-action'];

function firstFocusTarget(card: HTMLElement): HTMLElement | null {
  for (const selector of FIRST_FOCUS) {
    const found = card.querySelector<HTMLElement>(selector);
    if (found) return found;
  }
  return null;
}

/** Focuses the card's first field, or waits for one to appear (bodies that load later). */
function useFocusOnOpen(open: boolean, cardRef: React.RefObject<HTMLDivElement>) {
  useEffect(() => {
    if (!open) return;
    const previous = document.activeElement as HTMLElement | null;
    let observer: MutationObserver | null = null;
    const frame = requestAnimationFrame(() => {
      const card = cardRef.current;
      if (!card) return;
      const target = firstFocusTarget(card);
      if (target) {
        target.focus();
        return;
      }
      card.focus();
      observer = new MutationObserver(() => {
        if (document.activeElement !== card && card.contains(document.activeElement)) {
          observer?.disconnect();
          return;
        }
        const late = firstFocusTarget(card);
        if (late) {
          observer?.disconnect();
          late.focus();
        }
      });
      observer.observe(card, { childList: true, subtree: true });
    });
    return () => {
      cancelAnimationFrame(frame);
      observer?.disconnect();
      if (previous && typeof previous.focus === 'function') previous.focus();
    };
  }, [open, cardRef]);
}

export function Modal({ open, onClose, title, description, children, footer, width = 'md' }: ModalProps) {
  const cardRef = useRef<HTMLDivElement>(null);
  const onCloseRef = useRef(onClose);
  const titleId = useId();
  const descriptionId = useId();

  useLayoutEffect(() => {
    onCloseRef.current = onClose;
  });

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      event.preventDefault();
      onCloseRef.current();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [open]);

  useFocusOnOpen(open, cardRef);

  if (!open) return null;
  return createPortal(
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onCloseRef.current();
      }}
    >
      <div
        ref={cardRef}
        className={classNames('modal-card', `modal-${width}`, 'animate-pop-in')}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={description ? descriptionId : undefined}
        tabIndex={-1}
      >
        <div className="modal-header">
          <div>
            <h2 id={titleId} className="modal-title">
              {title}
            </h2>
            {description && (
              <p id={descriptionId} className="modal-description">
                {description}
              </p>
            )}
          </div>
          <button type="button" className="modal-close" aria-label="Luk" onClick={() => onCloseRef.current()}>
            <X size={18} />
          </button>
        </div>
        {children && <div className="modal-body">{children}</div>}
        {footer && <div className="modal-footer">{footer}</div>}
      </div>
    </div>,
    document.body,
  );
}
