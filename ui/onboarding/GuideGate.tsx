// Decides whether the guide covers the window: while the setting `guide` is
// missing or "show". A missing setting is stored as "show" the moment it is
// read, so a student who closes the app during the guide meets it again.

import { lazy, Suspense, useEffect } from 'react';
import { listEducations } from '../data/educations';
import { getSetting, setSettingsIfUnchanged } from '../data/settings';
import { useLiveQuery } from '../data/useLiveQuery';
import { useAction } from '../shell/kit/useAction';
import { GUIDE_KEY } from './guideTexts';

// Most starts never draw the guide: its steps load when it is to be shown.
const Guide = lazy(() => import('./Guide').then(({ Guide }) => ({ default: Guide })));

interface GuideState {
  guide: string | null;
  hasEducation: boolean;
}

async function readGuideState(): Promise<GuideState> {
  const [guide, educations] = await Promise.all([getSetting(GUIDE_KEY), listEducations()]);
  return { guide, hasEducation: educations.length > 0 };
}

export function GuideGate() {
  const runAction = useAction();
  // Mounted for the whole run: it reads again only when what it shows from changes.
  const { data } = useLiveQuery(readGuideState, [], { tables: ['setting', 'education'] });
  const missing = data !== undefined && data.guide === null;

  useEffect(() => {
    // Only over a missing setting: a "done" stored meanwhile stays.
    if (missing) void runAction(() => setSettingsIfUnchanged([[GUIDE_KEY, null]], [[GUIDE_KEY, 'show']]))();
  }, [missing, runAction]);

  if (!data || (data.guide !== null && data.guide !== 'show')) return null;
  return (
    <Suspense fallback={null}>
      <Guide fresh={!data.hasEducation} />
    </Suspense>
  );
}
