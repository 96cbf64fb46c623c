// The limits of reading one file. What the database keeps of a text is the
// data layer's limit; a PDF stops being read once it has collected as much.

export { ATTACHMENT_TEXT_LIMIT as TEXT_LIMIT } from '../../data/attachmentText';

/** Pages of one PDF that are read at most. */
export const PDF_MAX_PAGES = 800;
/** A PDF page whose trimmed text is shorter than this is recognised as an image. */
export const PDF_OCR_THRESHOLD = 20;
/** Pages of one PDF that are recognised at most. */
export const PDF_OCR_MAX_PAGES = 40;
/** Longest side, in pixels, of an image or a rendered page handed to recognition. */
export const OCR_MAX_SIDE = 2600;
/** Largest scale a PDF page is rendered at for recognition. */
export const PDF_MAX_RENDER_SCALE = 2.5;
