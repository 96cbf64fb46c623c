// Which files count as pictures when pasted, dropped or chosen: by type, or
// by name for the formats whose type browsers often leave empty.

const IMAGE_EXTENSIONS = /\.(png|jpe?g|gif|webp|bmp|svg|heic|heif|tiff?|avif)$/i;

export const IMAGE_ACCEPT = 'image/*,.heic,.heif,.tif,.tiff,.avif';

export function isImageFile(file: File): boolean {
  return file.type.startsWith('image/') || IMAGE_EXTENSIONS.test(file.name);
}
