// The sheet's zoom and view, kept in the browser's storage for every sheet.

export const ZOOM_KEY = 'tavrun.sheetZoom';
export const MIN_ZOOM = 50;
export const MAX_ZOOM = 200;
export const VIEW_KEY = 'tavrun.sheetView';

export type SheetView = 'full' | 'portrait' | 'landscape';

export const SHEET_VIEWS: ReadonlyArray<{ id: SheetView; name: string }> = [
  { id: 'full', name: 'Fuld layout' },
  { id: 'portrait', name: 'Sideformat (stående)' },
  { id: 'landscape', name: 'Sideformat (liggende)' },
];

/** A stored view; anything else is the full layout. */
export function cleanView(value: unknown): SheetView {
  return value === 'portrait' || value === 'landscape' ? value : 'full';
}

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
export const readView = (): SheetView => cleanView(read(VIEW_KEY));
export const storeView = (view: SheetView): void => write(VIEW_KEY, view);

/** The PDF's orientation: landscape only when the stored view says so; portrait otherwise, also when storage cannot be read. */
export const readPageOrientation = (): 'portrait' | 'landscape' => (readView() === 'landscape' ? 'landscape' : 'portrait');
