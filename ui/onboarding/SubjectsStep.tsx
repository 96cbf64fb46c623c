// The guide's third page: the active year's first subjects, typed or taken
// from the suggestions, and the way to a folder import.

import { FolderInput } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { getActiveContext } from '../data/activeContext';
import { listSubjectsForYear, type SubjectRowWithCounts } from '../data/subjects';
import { useLiveQuery } from '../data/useLiveQuery';
import { Button } from '../shell/kit/Button';
import { TextInput } from '../shell/kit/inputs';
import { SubjectBadge } from '../shell/kit/subjects';
import { useAction } from '../shell/kit/useAction';
import { GuideStep } from './GuideStep';
import { SUGGESTED_SUBJECTS } from './guideTexts';
import { useAddSubject } from './useAddSubject';

const NAME_LIMIT = 80;

interface YearSubjects {
  yearId: string | null;
  subjects: SubjectRowWithCounts[];
}

async function readYearSubjects(): Promise<YearSubjects> {
  const { year } = await getActiveContext();
  return { yearId: year?.id ?? null, subjects: year ? await listSubjectsForYear(year.id) : [] };
}

interface SubjectsStepProps {
  onBack: () => void;
  onNext: () => void;
  /** Opens the folder import above the guide. */
  onImport: () => void;
}

export function SubjectsStep({ onBack, onNext, onImport }: SubjectsStepProps) {
  const runAction = useAction();
  const { data } = useLiveQuery(readYearSubjects, []);
  const subjects = data?.subjects ?? [];
  const adder = useAddSubject(data?.yearId ?? null, subjects.map((subject) => subject.name));
  const [name, setName] = useState('');

  const add = runAction(async (wanted: string) => {
    if (await adder.add(wanted)) setName((typed) => (typed === wanted ? '' : typed));
  });

  function submit(event: FormEvent) {
    event.preventDefault();
    void add(name);
  }

  return (
    <GuideStep
      title="Hvilke fag har du?"
      text="Tilføj dem, du vil i gang med. Resten kan du oprette senere."
      onBack={onBack}
      onNext={onNext}
      nextLabel={subjects.length > 0 ? 'Næste' : 'Spring over'}
    >
      {subjects.length > 0 && (
        <ul className="guide-chips" aria-label="Dine fag">
          {subjects.map((subject) => (
            <li key={subject.id} className="guide-chip">
              <SubjectBadge icon={subject.icon} color={subject.color} size="sm" />
              {subject.name}
            </li>
          ))}
        </ul>
      )}
      <form className="guide-add" onSubmit={submit}>
        <TextInput
          autoFocus
          value={name}
          maxLength={NAME_LIMIT}
          placeholder="Navn på fag"
          aria-label="Navn på fag"
          onChange={(event) => setName(event.target.value)}
        />
        <Button type="submit" variant="soft" disabled={name.trim() === ''}>
          Tilføj
        </Button>
      </form>
      <div className="guide-suggestions">
        {SUGGESTED_SUBJECTS.filter((suggestion) => !adder.has(suggestion)).map((suggestion) => (
          <Button key={suggestion} size="sm" variant="ghost" onClick={() => void add(suggestion)}>
            {`+ ${suggestion}`}
          </Button>
        ))}
      </div>
      <div className="guide-import">
        <p>Har du allerede noter i OneDrive eller Google Drev?</p>
        <Button
          size="sm"
          variant="soft"
          icon={<FolderInput size={14} aria-hidden="true" />}
          onClick={onImport}
        >
          Importér mapper
        </Button>
      </div>
    </GuideStep>
  );
}
