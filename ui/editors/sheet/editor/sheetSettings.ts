// The sheet's zoom, kept in the browser's storage for every sheet.

export const ZOOM_KEY = 'tavrun.sheetZoom';
export const MIN_ZOOM = 50;
export const MAX_ZOOM = 200;

/** A zoom brought to 50-200 in steps of 5; an unreadable or zero value is 100. */
export function cleanZoom(value: unknown): number {
  const n = typeof value === 'number' ? value : Number.parseFloat(String(value));
  if (!Number.isFinite(n) || n === 0) return 100;
  return Math.round(Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, n)) / 5) * 5;
}

function read(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

function write(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Storage refused (private mode): the setting holds for this window only.
  }
}

export const readZoom = (): number => cleanZoom(read(ZOOM_KEY));
export const storeZoom = (zoom: number): void => write(ZOOM_KEY, String(zoom));

/** The sheet's page view, kept for every sheet; the PDF takes its orientation from it. */
export const VIEW_KEY = 'tavrun.sheetView';

/** Landscape only when the stored view says so; portrait otherwise, also when storage cannot be read. */
export const readPageOrientation = (): 'portrait' | 'landscape' => (read(VIEW_KEY) === 'landscape' ? 'landscape' : 'portrait');
