// The modal dialog. Escape is caught on the window in the capture phase so it
// never reaches the page underneath; focus moves into the card on open, Tab
// and Shift+Tab go round inside it (the page behind is out of reach while it
// is open), and the focus goes back to where it was on close.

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
  /** The close button is shown disabled, for work that must not be left (Escape and the backdrop still call onClose). */
  closeDisabled?: boolean;
}

const FIRST_FOCUS = ['[data-autofocus]', 'input, textarea, select, button.primary-action'];

function firstFocusTarget(card: HTMLElement): HTMLElement | null {
  for (const selector of FIRST_FOCUS) {
    const found = card.querySelector<HTMLElement>(selector);
    if (found) return found;
  }
  return null;
}

const TABBABLE =
  'a[href], button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), ' +
  'textarea:not([disabled]), [tabindex]:not([tabindex="-1"]), [contenteditable="true"], details > summary, iframe';

/** A radio button Tab stops at: the checked one of its group, or any while none is checked. */
function isRadioStop(element: HTMLElement): boolean {
  if (!(element instanceof HTMLInputElement) || element.type !== 'radio' || element.checked || !element.name) return true;
  const group = element.form?.elements.namedItem(element.name);
  return !(group instanceof RadioNodeList) || group.value === '';
}

/** What Tab can reach inside the card, in document order. */
function tabbables(card: HTMLElement): HTMLElement[] {
  return [...card.querySelectorAll<HTMLElement>(TABBABLE)].filter(
    (element) => element.tabIndex >= 0 && isRadioStop(element) && (element.checkVisibility?.() ?? true),
  );
}

/**
 * Keeps Tab inside the card: from its last stop it goes to the first, with
 * Shift from the first to the last. Only the card the key happened in acts
 * (`cardSelector` names such cards), so a dialog opened over another keeps
 * its own round. Other full-window layers (the guide) keep theirs with it.
 */
export function keepTabInside(
  event: React.KeyboardEvent<HTMLElement>,
  card: HTMLElement | null,
  cardSelector = '.modal-card',
): void {
  // An editor inside that takes Tab for itself (list indents) has the say.
  if (event.key !== 'Tab' || event.defaultPrevented || !card) return;
  const from = event.target as Element;
  if (from.closest?.(cardSelector) !== card) return;
  const stops = tabbables(card);
  const at = stops.indexOf(from as HTMLElement);
  const next = event.shiftKey
    ? at <= 0 ? stops[stops.length - 1] : null
    : at === -1 || at === stops.length - 1 ? stops[0] : null;
  if (at !== -1 && !next) return;
  event.preventDefault();
  (next ?? card).focus();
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

export function Modal({ open, onClose, title, description, children, footer, width = 'md', closeDisabled = false }: ModalProps) {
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
        onKeyDown={(event) => keepTabInside(event, cardRef.current)}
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
          <button type="button" className="modal-close" aria-label="Luk" disabled={closeDisabled} onClick={() => onCloseRef.current()}>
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
