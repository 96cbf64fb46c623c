// Adding a subject from the guide. The live list of the year's subjects
// catches up a moment after each create, so a second press in that moment
// would see neither the new name nor the new count: the names being created
// are held here until the list shows them, and both the duplicate check and
// the colour and icon position count them.

import { useCallback, useEffect, useRef, useState } from 'react';
import { createSubject } from '../data/subjects';
import { SUBJECT_COLORS, SUBJECT_ICONS } from '../shell/kit/subjects';

const folded = (name: string) => name.trim().toLowerCase();

export interface SubjectAdder {
  /** Whether `name` is taken: shown in the year's list or being created. */
  has: (name: string) => boolean;
  /**
   * Creates the subject unless there is no year, the name is blank or taken;
   * answers true once it is created, false when nothing was made. Failures
   * reject, for the caller's action wrapper.
   */
  add: (name: string) => Promise<boolean>;
}

export function useAddSubject(yearId: string | null, shownNames: readonly string[]): SubjectAdder {
  const shown = new Set(shownNames.map(folded));
  const shownRef = useRef(shown);
  shownRef.current = shown;
  const shownCount = useRef(shownNames.length);
  shownCount.current = shownNames.length;
  const pending = useRef(new Set<string>());
  // Drawn again when the pending names change, so suggestions hide at once.
  const [, setPendingVersion] = useState(0);
  const pendingChanged = () => setPendingVersion((version) => version + 1);

  // Another year starts with nothing in flight of its own.
  useEffect(() => {
    pending.current = new Set();
  }, [yearId]);
  // A name the list shows no longer needs holding.
  const shownKey = [...shown].join('\n');
  useEffect(() => {
    for (const name of pending.current) if (shownRef.current.has(name)) pending.current.delete(name);
  }, [shownKey]);

  const has = useCallback((name: string) => shownRef.current.has(folded(name)) || pending.current.has(folded(name)), []);

  const add = useCallback(
    async (name: string) => {
      const key = folded(name);
      if (!yearId || key === '' || has(name)) return false;
      const unseen = [...pending.current].filter((held) => !shownRef.current.has(held)).length;
      const position = shownCount.current + unseen;
      pending.current.add(key);
      pendingChanged();
      try {
        await createSubject(
          yearId,
          name.trim(),
          SUBJECT_COLORS[position % SUBJECT_COLORS.length].key,
          SUBJECT_ICONS[position % SUBJECT_ICONS.length].key,
        );
        return true;
      } catch (error) {
        pending.current.delete(key);
        pendingChanged();
        throw error;
      }
    },
    [yearId, has],
  );

  return { has, add };
}
