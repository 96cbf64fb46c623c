// A source's reference entry as text with its italic runs, hanging indent.

import { referenceRuns, type ApaSource } from './apa';
import './sources.css';

export function ReferenceEntry({ source }: { source: ApaSource }) {
  return (
    <p className="reference-entry">
      {referenceRuns(source).map((run, index) => (run.italic ? <em key={index}>{run.text}</em> : <span key={index}>{run.text}</span>))}
    </p>
  );
}
