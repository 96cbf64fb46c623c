// Page furniture: the page column, its header, cards, section headers,
// spinners and the empty state.

import { forwardRef, type HTMLAttributes, type ReactNode } from 'react';
import { Mascot, type MascotMood } from './brand';
import { classNames } from './format';

export function PageContainer({ children, className, wide }: { children: ReactNode; className?: string; wide?: boolean }) {
  return <div className={classNames('page', wide && 'page-wide', 'animate-fade-in', className)}>{children}</div>;
}

export interface PageHeaderProps {
  eyebrow?: ReactNode;
  title: ReactNode;
  subtitle?: ReactNode;
  actions?: ReactNode;
}

export function PageHeader({ eyebrow, title, subtitle, actions }: PageHeaderProps) {
  return (
    <header className="page-header">
      <div className="page-header-text">
        {eyebrow && <div className="page-eyebrow">{eyebrow}</div>}
        <h1 className="page-title">{title}</h1>
        {subtitle && <p className="page-subtitle">{subtitle}</p>}
      </div>
      {actions && <div className="page-actions">{actions}</div>}
    </header>
  );
}

export const Card = forwardRef<HTMLDivElement, HTMLAttributes<HTMLDivElement>>(function Card({ className, ...rest }, ref) {
  return <div ref={ref} className={classNames('card', className)} {...rest} />;
});

export function SectionHeader({ children, action }: { children: ReactNode; action?: ReactNode }) {
  return (
    <div className="section-header">
      <h2 className="section-title">{children}</h2>
      {action}
    </div>
  );
}

export function Spinner({ className }: { className?: string }) {
  return <span className={classNames('spinner', 'animate-spin', className)} role="status" aria-label="Indlæser" />;
}

/** Shown in the page area while a page module loads. */
export function PageSpinner() {
  return (
    <div className="page-spinner">
      <Spinner />
    </div>
  );
}

export interface EmptyStateProps {
  title: ReactNode;
  body?: ReactNode;
  actions?: ReactNode;
  mascot?: boolean;
  compact?: boolean;
  mood?: MascotMood;
}

export function EmptyState({ title, body, actions, mascot = true, compact = false, mood }: EmptyStateProps) {
  return (
    <div className={classNames('empty-state', compact && 'empty-state-compact')}>
      {mascot && <Mascot size={compact ? 84 : 120} mood={mood} />}
      <h3 className="empty-state-title">{title}</h3>
      {body && <p className="empty-state-body">{body}</p>}
      {actions && <div className="empty-state-actions">{actions}</div>}
    </div>
  );
}
