// The brand drawings. Dark parts use the ink colour and light parts the
// surface colour, so the mark turns over with the theme; the sky blue stays.

import { classNames } from './format';

/** The product name wherever a text names the product. */
export const APP_NAME = 'TAVRUN';
/** The interface's version. Must match kVersion in config/app_config.h (brand.test.ts compares them). */
export const APP_VERSION = '1.3.4';

const SKY = '#55B4E8';

/** The board and its sky-blue chalk line, drawn in a 32 × 32 box. */
function MarkShapes() {
  return (
    <>
      <rect x="1" y="1" width="30" height="30" rx="8" fill="rgb(var(--ink))" />
      <rect x="6" y="7" width="20" height="14" rx="3" fill="rgb(var(--surface))" />
      <path d="M10 12h12M16 12v6" stroke="rgb(var(--ink))" strokeWidth="2.4" strokeLinecap="round" />
      <rect x="9" y="23.5" width="14" height="3" rx="1.5" fill={SKY} />
    </>
  );
}

export function BrandMark({ size = 32, className }: { size?: number; className?: string }) {
  return (
    <svg width={size} height={size} viewBox="0 0 32 32" className={className} aria-hidden="true" focusable="false">
      <MarkShapes />
    </svg>
  );
}

export function BrandWordmark({ compact = false }: { compact?: boolean }) {
  return (
    <span className="brand-wordmark">
      <BrandMark size={34} />
      {!compact && <span className="brand-wordmark-name">{APP_NAME}</span>}
    </span>
  );
}

export type MascotMood = 'happy' | 'wink' | 'curious';

/** The brand mark as a little figure with a face. */
export function Mascot({ size = 120, mood = 'happy', className }: { size?: number; mood?: MascotMood; className?: string }) {
  const ink = 'rgb(var(--ink))';
  return (
    <svg
      width={size}
      height={size * 0.82}
      viewBox="0 0 100 82"
      className={classNames('mascot', className)}
      aria-hidden="true"
      focusable="false"
    >
      <rect x="14" y="2" width="72" height="72" rx="18" fill={ink} />
      <rect x="24" y="12" width="52" height="38" rx="8" fill="rgb(var(--surface))" />
      {mood === 'wink' ? (
        <path d="M34 29q4 -3 8 0" stroke={ink} strokeWidth="3" fill="none" strokeLinecap="round" />
      ) : (
        <circle cx="38" cy="28" r="4" fill={ink} />
      )}
      <circle cx="62" cy="28" r="4" fill={ink} />
      {mood === 'curious' ? (
        <path d="M45 40h10" stroke={ink} strokeWidth="3" strokeLinecap="round" />
      ) : (
        <path d="M42 37q8 7 16 0" stroke={ink} strokeWidth="3" fill="none" strokeLinecap="round" />
      )}
      <rect x="34" y="58" width="32" height="6" rx="3" fill={SKY} />
      <rect x="30" y="74" width="10" height="6" rx="3" fill={ink} />
      <rect x="60" y="74" width="10" height="6" rx="3" fill={ink} />
    </svg>
  );
}
