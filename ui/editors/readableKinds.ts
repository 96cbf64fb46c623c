// The readable text in place of an editor, for a kind whose editor is not
// built yet: its content is shown, never in an editor that could save over it.

import { lazy } from 'react';

/** The presentation record uses it until its editor comes. */
export const ReadableContentEditor = lazy(() => import('./ReadableContent'));
