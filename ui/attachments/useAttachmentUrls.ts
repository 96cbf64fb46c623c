// Addresses of attachment pictures for the sheet and slide images: a map from
// id to object URL, filled for every id that has none yet; an id whose row or
// bytes are missing maps to the empty text and is tried again next time.

import { useEffect, useRef, useState } from 'react';
import { getAttachment } from '../data/attachments';
import { attachmentUrl } from '../data/attachmentStore';

async function urlOf(id: string): Promise<string> {
  try {
    const row = await getAttachment(id);
    return row ? await attachmentUrl(row.storage_path, row.mime) : '';
  } catch {
    return '';
  }
}

export function useAttachmentUrls(ids: readonly string[]): Record<string, string> {
  const [urls, setUrls] = useState<Record<string, string>>({});
  const known = useRef(urls);
  known.current = urls;
  const key = [...new Set(ids)].sort().join('\n');

  useEffect(() => {
    let current = true;
    const wanted = key === '' ? [] : key.split('\n').filter((id) => !known.current[id]);
    if (wanted.length === 0) return undefined;
    void Promise.all(wanted.map(async (id) => [id, await urlOf(id)] as const)).then((found) => {
      if (current) setUrls((before) => ({ ...before, ...Object.fromEntries(found) }));
    });
    return () => {
      current = false;
    };
  }, [key]);

  return urls;
}
