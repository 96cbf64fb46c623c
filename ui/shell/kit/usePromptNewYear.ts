import { useCallback } from 'react';
import { setActiveYear } from '../../data/activeContext';
import { createYear } from '../../data/years';
import { useDialogs } from './dialogs';
import { useAction } from './useAction';

/** Asks for a new school year's name in an education; the new year becomes the active one. */
export function usePromptNewYear(): (educationId: string, educationName: string) => Promise<void> {
  const { prompt } = useDialogs();
  const action = useAction();
  return useCallback(
    async (educationId, educationName) => {
      const name = await prompt({
        title: `Nyt skoleår i ${educationName}`,
        label: 'Navn på skoleår',
        placeholder: 'Fx 1.G, 9. klasse, 1. semester…',
        confirmLabel: 'Opret skoleår',
      });
      if (name === null) return;
      await action(async () => {
        const yearId = await createYear(educationId, name);
        await setActiveYear(yearId);
      }, 'Skoleår oprettet')();
    },
    [prompt, action],
  );
}
