// How pictures in the text are shown: one stored as an attachment is looked
// up and drawn from the attachment store's shared address, with a line in
// its place while it loads, when its file is gone, when it could not be
// looked up, or when this computer cannot draw it; one with an address is
// drawn from there.

import type { Node as PMNode } from '@tiptap/pm/model';
import { getAttachment } from '../../data/attachments';
import { attachmentUrl } from '../../data/attachmentStore';
import { errorText } from '../../shell/kit/errorText';
import { AttachmentImage } from './richExtensions';

export const IMAGE_LOADING_TEXT = 'Indlæser billede…';
export const IMAGE_MISSING_TEXT = 'Billedet blev ikke fundet';
export const IMAGE_UNREADABLE_TEXT = 'Billedet kan ikke vises på denne computer. Det ligger stadig under de vedhæftede filer.';
export const IMAGE_LOOKUP_FAILED_TEXT = 'Billedet kunne ikke indlæses';
export const IMAGE_FILE_UNREAD_TEXT = 'Billedets fil kunne ikke læses';

/** The address to draw an attachment from, or the line to show instead. */
async function attachmentSource(id: string): Promise<{ url: string } | { text: string }> {
  let row;
  try {
    row = await getAttachment(id);
  } catch (error) {
    // Not "missing": the row may well be there, the read failed.
    console.error(error);
    return { text: `${IMAGE_LOOKUP_FAILED_TEXT}: ${errorText(error)}` };
  }
  if (!row) return { text: IMAGE_MISSING_TEXT };
  try {
    return { url: await attachmentUrl(row.storage_path, row.mime) };
  } catch (error) {
    // The row is there but its file is not readable (gone, most often): the
    // reason says which, and nothing claims the file is still kept.
    console.error(error);
    return { text: `${IMAGE_FILE_UNREAD_TEXT}: ${errorText(error)}` };
  }
}

/** The picture's frame, and the call that stops a late lookup from drawing into a view that is gone. */
function imageDom(node: PMNode): { dom: HTMLElement; destroy: () => void } {
  let live = true;
  const dom = document.createElement('span');
  dom.className = 'image-frame';
  const notice = (text: string) => {
    const box = document.createElement('span');
    box.className = 'image-notice';
    box.textContent = text;
    dom.replaceChildren(box);
  };
  const picture = (url: string) => {
    const img = document.createElement('img');
    img.draggable = true;
    if (node.attrs.alt) img.alt = node.attrs.alt;
    if (node.attrs.title) img.title = node.attrs.title;
    if (node.attrs.attachment) img.setAttribute('data-attachment', node.attrs.attachment);
    img.addEventListener('error', () => notice(IMAGE_UNREADABLE_TEXT), { once: true });
    img.src = url;
    dom.replaceChildren(img);
  };
  if (node.attrs.attachment) {
    notice(IMAGE_LOADING_TEXT);
    void attachmentSource(node.attrs.attachment).then((found) => {
      if (!live) return;
      if ('url' in found) picture(found.url);
      else notice(found.text);
    });
  } else if (node.attrs.src) {
    picture(node.attrs.src);
  }
  return {
    dom,
    destroy: () => {
      live = false;
    },
  };
}

export const ShownImage = AttachmentImage.extend({
  addNodeView() {
    return ({ node }) => ({ ...imageDom(node), ignoreMutation: () => true });
  },
});
