// Stands in for the sheet and presentation editors until they exist: the
// content's readable text, shown and never edited, so nothing can be saved
// over what is stored.

import { rawText } from './contentGuard';
import type { EditorProps, PreviewProps } from './editorProps';

export function ReadableText({ json }: PreviewProps) {
  const text = json.trim() ? rawText(json) : '';
  return (
    <div className="readable-content">
      <p className="readable-content-note">Denne slags note kan ikke redigeres i denne version af TAVRUN endnu.</p>
      {text && <pre className="readable-content-text">{text}</pre>}
    </div>
  );
}

export default function ReadableContentEditor({ initialJson }: EditorProps) {
  return <ReadableText json={initialJson} />;
}
