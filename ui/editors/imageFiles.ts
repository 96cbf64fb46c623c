// The image rule lives in the shell, where the window's drop targets use it too.
export { IMAGE_ACCEPT, isImageFile } from '../shell/imageFiles';
