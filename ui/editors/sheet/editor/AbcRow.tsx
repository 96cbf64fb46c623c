// The Abc+ row: an algebra exercise typed with live superscript exponents;
// Enter writes the exercise into the focus cell and the answer beside it.

import { useLayoutEffect, useRef, useState } from 'react';
import { calc } from '../../abc/calc';
import { liveSuperscript } from '../../abc/superscript';

export const ABC_PLACEHOLDER = 'Skriv fx 5a+2(2-3a) eller 2x+3=7 og tryk Enter';

/** Written so a leading "=" stays text instead of becoming a formula. */
const asText = (text: string) => (text.startsWith('=') ? `'${text}` : text);

/** The cell input of an answer: a plain number ("= −2,5") becomes the number, anything else text. */
export function answerInput(answer: string): string {
  const number = /^= ([−-]?\d+(?:,\d+)?)$/.exec(answer);
  return number ? number[1].replace('−', '-') : asText(answer);
}

interface Props {
  cellLabel: string;
  /** Writes the exercise and its answer, as cell inputs, into the focus cell and the one to its right. */
  onWrite: (exercise: string, answer: string) => void;
  onClose: () => void;
}

export function AbcRow({ cellLabel, onWrite, onClose }: Props) {
  const [text, setText] = useState('');
  const [result, setResult] = useState<{ ok: boolean; text: string } | null>(null);
  const input = useRef<HTMLInputElement>(null);
  const caret = useRef<number | null>(null);

  useLayoutEffect(() => {
    if (caret.current !== null && input.current) input.current.setSelectionRange(caret.current, caret.current);
    caret.current = null;
  }, [text]);

  return (
    <div className="sheet-abc" role="group" aria-label="Abc+">
      <span className="sheet-abc-label">Abc+</span>
      <span className="sheet-abc-cell">{cellLabel}</span>
      <input
        ref={input}
        autoFocus
        className="sheet-abc-input"
        aria-label="Regnestykke med bogstaver"
        placeholder={ABC_PLACEHOLDER}
        spellCheck={false}
        value={text}
        onChange={(event) => {
          const live = liveSuperscript(event.target.value, event.target.selectionStart ?? event.target.value.length);
          caret.current = live.caret;
          setText(live.text);
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            const exercise = text.trim();
            if (!exercise) return;
            const answer = calc(exercise);
            setResult(answer);
            if (!answer.ok) return;
            onWrite(asText(exercise), answerInput(answer.text));
            setText('');
          } else if (event.key === 'Escape') {
            event.preventDefault();
            onClose();
          }
        }}
      />
      {result && <span className={result.ok ? 'sheet-abc-result' : 'sheet-abc-result is-error'}>{result.text}</span>}
    </div>
  );
}
