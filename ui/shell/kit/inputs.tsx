import {
  forwardRef,
  type InputHTMLAttributes,
  type ReactNode,
  type SelectHTMLAttributes,
  type TextareaHTMLAttributes,
} from 'react';
import { Search } from 'lucide-react';
import { classNames } from './format';

export const TextInput = forwardRef<HTMLInputElement, InputHTMLAttributes<HTMLInputElement>>(function TextInput(
  { className, type = 'text', ...rest },
  ref,
) {
  return <input ref={ref} type={type} className={classNames('input', className)} {...rest} />;
});

export const TextArea = forwardRef<HTMLTextAreaElement, TextareaHTMLAttributes<HTMLTextAreaElement>>(
  function TextArea({ className, ...rest }, ref) {
    return <textarea ref={ref} className={classNames('input', 'textarea', className)} {...rest} />;
  },
);

export const Select = forwardRef<HTMLSelectElement, SelectHTMLAttributes<HTMLSelectElement>>(function Select(
  { className, onKeyDown, ...rest },
  ref,
) {
  return (
    <select
      ref={ref}
      className={classNames('input', 'select', className)}
      onKeyDown={(event) => {
        onKeyDown?.(event);
        // Enter sends the form from a select too, as it does from a text field;
        // browsers leave that to text fields only.
        const form = event.currentTarget.form;
        if (event.key === 'Enter' && form && !event.defaultPrevented) {
          event.preventDefault();
          form.requestSubmit();
        }
      }}
      {...rest}
    />
  );
});

export interface SearchFieldProps {
  value: string;
  onChange: (text: string) => void;
  /** Shown in the empty field and read out as the field's name. */
  placeholder: string;
}

/** The search field over a picker's list; it takes the dialog's first focus. */
export function SearchField({ value, onChange, placeholder }: SearchFieldProps) {
  return (
    <label className="search-field">
      <Search size={16} aria-hidden />
      <input
        data-autofocus
        className="search-field-input"
        value={value}
        placeholder={placeholder}
        aria-label={placeholder}
        onChange={(event) => onChange(event.target.value)}
      />
    </label>
  );
}

export interface FieldProps {
  label: ReactNode;
  hint?: ReactNode;
  required?: boolean;
  children: ReactNode;
}

/** A labelled control: the label element wraps the control so a click on the text focuses it. */
export function Field({ label, hint, required, children }: FieldProps) {
  return (
    <label
      className="field"
      onClick={(event) => {
        // A label passes a click on its text to its first control. For a row
        // of choice buttons (colour, icon) that would pick the first choice.
        const control = event.currentTarget.control;
        if (control instanceof HTMLButtonElement && !(event.target as Element).closest('button')) {
          event.preventDefault();
        }
      }}
    >
      <span className="field-label">
        {label}
        {required && <span className="field-required"> *</span>}
      </span>
      {children}
      {hint && <span className="field-hint">{hint}</span>}
    </label>
  );
}
