// @vitest-environment jsdom
// The active pair's provider against a real database: the pair start-up
// already read is used as it stands and not read again until a change.
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { getActiveContext, setActiveEducation } from '../data/activeContext';
import { changeCount } from '../data/changes';
import { createEducation } from '../data/educations';
import { useTestDatabase } from '../data/testing';
import { ActiveContextProvider, useActiveContext } from './ActiveContext';

useTestDatabase();
afterEach(cleanup);

function EducationName() {
  const { education } = useActiveContext();
  return <p>{education?.name ?? 'ingen'}</p>;
}

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 60)));

describe('ActiveContextProvider', () => {
  it('uses the pair read at start-up, and reads again only after a change', async () => {
    await setActiveEducation(await createEducation('STX'));
    const atStart = await getActiveContext();
    // The database now names another pair than the one handed in, so a second read would show.
    const later = await createEducation('HF');
    await setActiveEducation(later);
    render(
      <ActiveContextProvider initial={atStart}>
        <EducationName />
      </ActiveContextProvider>,
    );
    await settle();
    expect(screen.getByText('STX')).toBeTruthy();

    await act(() => setActiveEducation(later));
    await settle();
    expect(screen.getByText('HF')).toBeTruthy();
  });

  it('reads again when the pair changed after the start-up read began, before it listened', async () => {
    await setActiveEducation(await createEducation('STX'));
    const asOf = changeCount();
    const atStart = await getActiveContext();
    await setActiveEducation(await createEducation('HF'));
    render(
      <ActiveContextProvider initial={atStart} initialAsOf={asOf}>
        <EducationName />
      </ActiveContextProvider>,
    );
    await settle();
    expect(screen.getByText('HF')).toBeTruthy();
  });
});
