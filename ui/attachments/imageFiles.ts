// Which files count as pictures when pasted, dropped or chosen: by type, or
// by name for the formats whose type browsers often leave empty.

const IMAGE_EXTENSIONS = /\.(png|jpe?g|gif|webp|bmp|svg|heic|heif|tiff?|avif)$/i;

export const IMAGE_ACCEPT = 'image/*,.heic,.heif,.tif,.tiff,.avif';

/** The same names for the host's open dialog, whose filter goes by extension alone. */
export const IMAGE_DIALOG_FILTER = {
  name: 'Billeder',
  extensions: ['png', 'jpg', 'jpeg', 'gif', 'webp', 'bmp', 'svg', 'heic', 'heif', 'tif', 'tiff', 'avif'],
};

/** A file chosen in the host's dialog has a name only; the page's files have a type as well. */
export function isImageFile(file: { name: string; type?: string }): boolean {
  return (file.type ?? '').startsWith('image/') || IMAGE_EXTENSIONS.test(file.name);
}
