// The toolbar switch of the text check; pressing it leaves the focus in the text.

import { classNames } from '../../shell/kit/format';

export function CheckToggle({ on, onClick }: { on: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      className={classNames('tool-button', 'tool-button-text', 'check-toggle', on && 'check-toggle-on')}
      aria-label="Tjek teksten for fejl"
      aria-pressed={on}
      title={on ? 'Tjek er tændt — klik for at slukke' : 'Tjek er slukket — klik for at tænde'}
      onMouseDown={(event) => event.preventDefault()}
      onClick={onClick}
    >
      Tjek
    </button>
  );
}
