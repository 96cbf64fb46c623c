// The popup menu behind "more actions" buttons and right-click menus. It is
// drawn in a fixed layer over the whole page, placed against its anchor so it
// never leaves the window, and driven by the arrow keys.

import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type MouseEvent as ReactMouseEvent,
  type ReactElement,
  type ReactNode,
} from 'react';
import { createPortal, flushSync } from 'react-dom';
import { classNames } from './kit/format';

export type MenuItem =
  | 'divider'
  | {
      label: string;
      icon?: ReactNode;
      onSelect: () => void;
      disabled?: boolean;
      danger?: boolean;
    };

export interface MenuTriggerProps {
  onClick: (event: ReactMouseEvent) => void;
  'aria-expanded': boolean;
}

export interface MenuProps {
  items: MenuItem[];
  trigger?: (props: MenuTriggerProps) => ReactElement;
  align?: string;
  at?: { x: number; y: number };
  onClose?: () => void;
}

const EDGE = 8;
const GAP = 6;

interface Box {
  top: number;
  bottom: number;
  left: number;
  right: number;
}

/** Where the menu goes: below its anchor, above it when there is no room, always inside the window. */
export function placeMenu(
  anchor: Box,
  menu: { width: number; height: number },
  window: { width: number; height: number },
  alignEnd: boolean,
): { left: number; top: number } {
  const wanted = alignEnd ? anchor.right - menu.width : anchor.left;
  const left = Math.max(EDGE, Math.min(wanted, window.width - menu.width - EDGE));
  let top = anchor.bottom + GAP;
  if (top + menu.height > window.height - EDGE) top = anchor.top - menu.height - GAP;
  return { left, top };
}

function enabledButtons(menu: HTMLElement): HTMLButtonElement[] {
  return Array.from(menu.querySelectorAll<HTMLButtonElement>('button[role="menuitem"]:not(:disabled)'));
}

export function Menu({ items, trigger, align = 'end', at, onClose }: MenuProps) {
  const [open, setOpen] = useState(Boolean(at));
  const [position, setPosition] = useState({ left: -10_000, top: -10_000 });
  const wrapperRef = useRef<HTMLSpanElement>(null);
  const menuRef = useRef<HTMLDivElement>(null);
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;

  const triggerElement = () => wrapperRef.current?.firstElementChild as HTMLElement | null;

  const close = useCallback((restoreFocus = false) => {
    setOpen(false);
    if (restoreFocus) triggerElement()?.focus();
    onCloseRef.current?.();
  }, []);

  useEffect(() => {
    if (at) setOpen(true);
  }, [at]);

  useLayoutEffect(() => {
    const menu = menuRef.current;
    if (!open || !menu) return;
    const anchor: Box = at
      ? { top: at.y - GAP, bottom: at.y - GAP, left: at.x, right: at.x }
      : (triggerElement()?.getBoundingClientRect() ?? { top: 0, bottom: 0, left: 0, right: 0 });
    const size = menu.getBoundingClientRect();
    setPosition(
      placeMenu(
        anchor,
        { width: size.width, height: size.height },
        { width: window.innerWidth, height: window.innerHeight },
        align === 'end' && !at,
      ),
    );
    enabledButtons(menu)[0]?.focus();
  }, [open, at, align]);

  useEffect(() => {
    if (!open) return;
    const onPointer = (event: MouseEvent) => {
      const target = event.target as Node;
      if (menuRef.current?.contains(target) || wrapperRef.current?.contains(target)) return;
      close();
    };
    const onKey = (event: KeyboardEvent) => {
      const menu = menuRef.current;
      if (!menu) return;
      if (event.key === 'Escape') {
        event.stopPropagation();
        event.preventDefault();
        close(true);
      } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        const buttons = enabledButtons(menu);
        if (buttons.length === 0) return;
        const index = buttons.indexOf(document.activeElement as HTMLButtonElement);
        const step = event.key === 'ArrowDown' ? 1 : -1;
        const next = index < 0 ? 0 : (index + step + buttons.length) % buttons.length;
        buttons[next].focus();
      }
    };
    // Focus gone elsewhere (Tab, or a layer that takes it) leaves no menu
    // open behind it to hear the keys meant for what has the focus now.
    const onFocus = (event: FocusEvent) => {
      const target = event.target as Node;
      if (menuRef.current?.contains(target) || wrapperRef.current?.contains(target)) return;
      close();
    };
    const onResize = () => close();
    document.addEventListener('mousedown', onPointer, true);
    document.addEventListener('focusin', onFocus, true);
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('resize', onResize);
    return () => {
      document.removeEventListener('mousedown', onPointer, true);
      document.removeEventListener('focusin', onFocus, true);
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('resize', onResize);
    };
  }, [open, close]);

  const toggle = (event: ReactMouseEvent) => {
    event.stopPropagation();
    if (open) close();
    else setOpen(true);
  };

  return (
    <>
      {trigger && (
        <span ref={wrapperRef} className="menu-trigger">
          {trigger({ onClick: toggle, 'aria-expanded': open })}
        </span>
      )}
      {open &&
        createPortal(
          <div
            ref={menuRef}
            className="menu animate-pop-in"
            role="menu"
            style={{ left: position.left, top: position.top }}
            onClick={(event) => event.stopPropagation()}
            onMouseDown={(event) => event.stopPropagation()}
            onContextMenu={(event) => event.preventDefault()}
          >
            {items.map((item, index) =>
              item === 'divider' ? (
                <div key={`divider-${index}`} className="menu-divider" role="separator" />
              ) : (
                <button
                    key={`${item.label}-${index}`}
                    type="button"
                    role="menuitem"
                    className={classNames('menu-item', item.danger && 'menu-item-danger')}
                    disabled={item.disabled}
                    onClick={() => {
                      // Closed and gone before the action runs, so a dialog it opens gets the focus.
                      flushSync(() => close());
                      item.onSelect();
                    }}
                  >
                    <span className="menu-item-icon">{item.icon}</span>
                    <span>{item.label}</span>
                  </button>
              ),
            )}
          </div>,
          document.body,
        )}
    </>
  );
}
