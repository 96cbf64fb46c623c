// The page area's error boundary: a crashing page (or a page module that
// fails to load) shows a calm message instead of a blank window. Moving to
// another address (a new resetKey) clears it.

import { Component, type ErrorInfo, type ReactNode } from 'react';
import { Button } from './Button';

interface Props {
  resetKey: unknown;
  children: ReactNode;
}

interface State {
  error: Error | null;
  key: unknown;
}

export class ErrorBoundary extends Component<Props, State> {
  state: State = { error: null, key: this.props.resetKey };

  static getDerivedStateFromError(error: unknown): Partial<State> {
    return { error: error instanceof Error ? error : new Error(String(error)) };
  }

  static getDerivedStateFromProps(props: Props, state: State): Partial<State> | null {
    if (props.resetKey !== state.key) return { key: props.resetKey, error: null };
    return null;
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error('Page crashed', error, info.componentStack);
  }

  render() {
    const { error } = this.state;
    if (!error) return this.props.children;
    return (
      <div className="page-crash" role="alert">
        <h2 className="page-crash-title">Siden kunne ikke vises</h2>
        <p className="page-crash-text">
          Dine data er gemt. Prøv at indlæse siden igen — sker det igen, så gå til en anden side og tilbage.
        </p>
        <code className="page-crash-message">{error.message}</code>
        <Button variant="primary" onClick={() => window.location.reload()}>
          Prøv igen
        </Button>
      </div>
    );
  }
}
