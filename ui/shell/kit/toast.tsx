// Toasts: short messages at the bottom of the window. Error toasts stay long
// enough to be read whatever their length; others stay by their length.

import { createContext, useCallback, useContext, useEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { CircleAlert, CircleCheck } from 'lucide-react';

export type ToastTone = 'ok' | 'error';
export type ShowToast = (text: string, tone?: ToastTone) => void;

interface Toast {
  id: number;
  text: string;
  tone: ToastTone;
}

/** How long a toast stays, in milliseconds. */
export function toastDuration(text: string, tone: ToastTone): number {
  if (tone === 'error') return 6_000;
  return Math.min(9_000, Math.max(3_000, 70 * text.length));
}

const ToastContext = createContext<ShowToast | null>(null);

const doNothing: ShowToast = () => {};

/** The function that shows a toast; does nothing outside `ToastProvider`. */
export function useToast(): ShowToast {
  return useContext(ToastContext) ?? doNothing;
}

export function ToastProvider({ children }: { children: ReactNode }) {
  const [toasts, setToasts] = useState<Toast[]>([]);
  const nextId = useRef(1);
  const timers = useRef(new Set<ReturnType<typeof setTimeout>>());

  useEffect(() => {
    const pending = timers.current;
    return () => pending.forEach(clearTimeout);
  }, []);

  const show = useCallback<ShowToast>((text, tone = 'ok') => {
    const id = nextId.current++;
    setToasts((list) => [...list, { id, text, tone }]);
    const timer = setTimeout(() => {
      timers.current.delete(timer);
      setToasts((list) => list.filter((toast) => toast.id !== id));
    }, toastDuration(text, tone));
    timers.current.add(timer);
  }, []);

  return (
    <ToastContext.Provider value={show}>
      {children}
      {createPortal(
        <div className="toast-stack" role="status" aria-live="polite">
          {toasts.map((toast) => (
            <div key={toast.id} className={`toast toast-${toast.tone} animate-pop-in`}>
              {toast.tone === 'ok' ? (
                <CircleCheck size={17} className="toast-icon" />
              ) : (
                <CircleAlert size={17} className="toast-icon" />
              )}
              <span>{toast.text}</span>
            </div>
          ))}
        </div>,
        document.body,
      )}
    </ToastContext.Provider>
  );
}
