// The guide's second page: the education and the school year. With both
// already active it only names them; otherwise it asks for what is missing,
// creates it and makes the new year active.

import { GraduationCap } from 'lucide-react';
import { useRef, useState, type SyntheticEvent } from 'react';
import { getActiveContext, setActiveYear } from '../data/activeContext';
import { createEducation } from '../data/educations';
import { useLiveQuery } from '../data/useLiveQuery';
import { createYear } from '../data/years';
import { Field, TextInput } from '../shell/kit/inputs';
import { useAction } from '../shell/kit/useAction';
import { GuideStep } from './GuideStep';

const NAME_LIMIT = 80;

interface StepNavigation {
  onBack: () => void;
  onNext: () => void;
}

export function EducationStep({ onBack, onNext }: StepNavigation) {
  const runAction = useAction();
  const { data: context } = useLiveQuery(getActiveContext, []);
  const [educationName, setEducationName] = useState('');
  const [yearName, setYearName] = useState('');
  const [saving, setSaving] = useState(false);
  // The button is disabled while saving, but a second press can come before
  // the page has drawn that: the ref refuses it at once.
  const savingNow = useRef(false);

  const education = context?.education ?? null;
  const both = !!education && !!context?.year;
  const canGoOn =
    !!context && (both || (yearName.trim() !== '' && (!!education || educationName.trim() !== '')));

  const save = runAction(async () => {
    const educationId = education?.id ?? (await createEducation(educationName));
    const yearId = await createYear(educationId, yearName);
    await setActiveYear(yearId);
    return true;
  });

  async function next(event?: SyntheticEvent) {
    event?.preventDefault();
    if (!canGoOn || savingNow.current) return;
    if (both) {
      onNext();
      return;
    }
    savingNow.current = true;
    setSaving(true);
    const saved = await save();
    savingNow.current = false;
    setSaving(false);
    if (saved) onNext();
  }

  return (
    <GuideStep
      title="Hvor går du i skole?"
      text="Din uddannelse og dit skoleår holder styr på fag og noter år for år."
      onBack={onBack}
      onNext={() => void next()}
      nextDisabled={!canGoOn || saving}
    >
      {!context ? null : both ? (
        <p className="guide-context">
          <GraduationCap size={20} aria-hidden="true" />
          <span>{`${education.name} · ${context.year!.name}`}</span>
        </p>
      ) : (
        <form
          className="form-stack"
          onSubmit={(event) => void next(event)}
          onKeyDown={(event) => {
            // Enter in either field sends, also while two fields leave the form without a submit button.
            if (event.key === 'Enter') void next(event);
          }}
        >
          {!education && (
            <Field label="Uddannelse" required>
              <TextInput
                autoFocus
                required
                value={educationName}
                maxLength={NAME_LIMIT}
                placeholder="Fx STX, 9. klasse eller Jura"
                onChange={(event) => setEducationName(event.target.value)}
              />
            </Field>
          )}
          <Field label="Skoleår" required>
            <TextInput
              autoFocus={!!education}
              required
              value={yearName}
              maxLength={NAME_LIMIT}
              placeholder="Fx 1.g, 2026/27 eller 1. semester"
              onChange={(event) => setYearName(event.target.value)}
            />
          </Field>
        </form>
      )}
    </GuideStep>
  );
}
