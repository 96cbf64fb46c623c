// The interface's own confirm and prompt dialogs, answered through promises.
// Only one request is open at a time: the dialogs are modal.

import { createContext, useCallback, useContext, useId, useMemo, useState, type ReactNode } from 'react';
import { Button } from './Button';
import { Field, TextInput } from './inputs';
import { Modal } from './Modal';

export interface ConfirmOptions {
  title: string;
  body?: ReactNode;
  confirmLabel?: string;
  danger?: boolean;
}

export interface PromptOptions {
  title: string;
  description?: ReactNode;
  label?: string;
  placeholder?: string;
  initial?: string;
  confirmLabel?: string;
}

export interface Dialogs {
  confirm(options: ConfirmOptions): Promise<boolean>;
  prompt(options: PromptOptions): Promise<string | null>;
}

type Request =
  | { kind: 'confirm'; options: ConfirmOptions; answer: (value: boolean) => void }
  | { kind: 'prompt'; options: PromptOptions; answer: (value: string | null) => void };

const DialogContext = createContext<Dialogs | null>(null);

export function useDialogs(): Dialogs {
  const dialogs = useContext(DialogContext);
  if (!dialogs) throw new Error('useDialogs outside DialogProvider');
  return dialogs;
}

export function DialogProvider({ children }: { children: ReactNode }) {
  const [request, setRequest] = useState<Request | null>(null);

  const dialogs = useMemo<Dialogs>(
    () => ({
      confirm: (options) => new Promise((resolve) => setRequest({ kind: 'confirm', options, answer: resolve })),
      prompt: (options) => new Promise((resolve) => setRequest({ kind: 'prompt', options, answer: resolve })),
    }),
    [],
  );

  const finish = useCallback(
    (value: boolean | string | null) => {
      if (!request) return;
      setRequest(null);
      (request.answer as (v: typeof value) => void)(value);
    },
    [request],
  );

  return (
    <DialogContext.Provider value={dialogs}>
      {children}
      {request?.kind === 'confirm' && (
        <ConfirmDialog options={request.options} onAnswer={(yes) => finish(yes)} />
      )}
      {request?.kind === 'prompt' && <PromptDialog options={request.options} onAnswer={(text) => finish(text)} />}
    </DialogContext.Provider>
  );
}

function ConfirmDialog({ options, onAnswer }: { options: ConfirmOptions; onAnswer: (yes: boolean) => void }) {
  return (
    <Modal
      open
      width="sm"
      title={options.title}
      onClose={() => onAnswer(false)}
      footer={
        <>
          <Button variant="ghost" onClick={() => onAnswer(false)}>
            Annullér
          </Button>
          <Button
            variant={options.danger ? 'danger' : 'primary'}
            className="primary-action"
            onClick={() => onAnswer(true)}
          >
            {options.confirmLabel ?? 'Fortsæt'}
          </Button>
        </>
      }
    >
      {options.body && <div className="confirm-body">{options.body}</div>}
    </Modal>
  );
}

function PromptDialog({ options, onAnswer }: { options: PromptOptions; onAnswer: (text: string | null) => void }) {
  const [text, setText] = useState(options.initial ?? '');
  const formId = useId();
  const trimmed = text.trim();
  return (
    <Modal
      open
      width="sm"
      title={options.title}
      description={options.description}
      onClose={() => onAnswer(null)}
      footer={
        <>
          <Button variant="ghost" onClick={() => onAnswer(null)}>
            Annullér
          </Button>
          <Button variant="primary" type="submit" form={formId} disabled={!trimmed}>
            {options.confirmLabel ?? 'Gem'}
          </Button>
        </>
      }
    >
      <form
        id={formId}
        onSubmit={(event) => {
          event.preventDefault();
          if (trimmed) onAnswer(trimmed);
        }}
      >
        <Field label={options.label ?? ''}>
          <TextInput
            data-autofocus
            value={text}
            placeholder={options.placeholder}
            maxLength={120}
            onChange={(event) => setText(event.target.value)}
            onFocus={(event) => event.target.select()}
          />
        </Field>
      </form>
    </Modal>
  );
}
