// Nunito from our own assets (WOFF2 with a WOFF fallback, split by character
// range); the build emits the font files next to the stylesheet.
import '@fontsource/nunito/400.css';
import '@fontsource/nunito/400-italic.css';
import '@fontsource/nunito/500.css';
import '@fontsource/nunito/600.css';
import '@fontsource/nunito/700.css';
import '@fontsource/nunito/800.css';
import '@fontsource/nunito/900.css';

// The faces the first page draws with are fetched now, while the database
// opens, rather than when that page is first laid out.
for (const weight of [400, 600, 700, 800, 900]) void document.fonts?.load(`${weight} 16px Nunito`, 'Aæ').catch(() => undefined);
