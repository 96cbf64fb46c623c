// Text put into the XML of a written file: what XML 1.0 cannot hold is
// dropped, then the characters with a meaning in XML are escaped.

import { xmlSafe } from '../../../export/xmlSafe';

export function xmlText(text: string): string {
  return xmlSafe(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}
