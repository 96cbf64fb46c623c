// "Dig": the first name the home page greets with. Blank removes it.

import { useEffect, useState, type FormEvent } from 'react';
import { getSetting, setSetting } from '../../data/settings';
import { Button } from '../../shell/kit/Button';
import { Field, TextInput } from '../../shell/kit/inputs';
import { LoadError } from '../../shell/kit/LoadError';
import { Spinner } from '../../shell/kit/page';
import { useAction } from '../../shell/kit/useAction';
import { asError } from '../../data/failures';

export const NAME_MAX_LENGTH = 40;

export function NameForm() {
  const runAction = useAction();
  // What is stored: the field goes back to it when a save fails.
  const [stored, setStored] = useState<string | null>(null);
  const [name, setName] = useState('');
  const [readError, setReadError] = useState<Error | null>(null);
  const [attempt, setAttempt] = useState(0);
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    let current = true;
    setReadError(null);
    getSetting('userName').then(
      (value) => {
        if (!current) return;
        setStored(value ?? '');
        setName(value ?? '');
      },
      (error: unknown) => {
        console.error(error);
        if (current) setReadError(asError(error));
      },
    );
    return () => {
      current = false;
    };
  }, [attempt]);

  if (readError) {
    return <LoadError compact title="Dit navn kunne ikke læses" error={readError} onRetry={() => setAttempt((n) => n + 1)} />;
  }
  if (stored === null) return <Spinner />;

  const save = async (event: FormEvent) => {
    event.preventDefault();
    const trimmed = name.trim();
    setSaving(true);
    const saved = await runAction(async () => {
      await setSetting('userName', trimmed === '' ? null : trimmed);
      return true;
    }, 'Navn gemt')();
    setSaving(false);
    if (saved) {
      setStored(trimmed);
      setName(trimmed);
    } else {
      setName(stored);
    }
  };

  return (
    <form className="settings-name-form" onSubmit={save}>
      <Field label="Dit fornavn" hint="Bruges kun til hilsenen på forsiden.">
        <TextInput
          value={name}
          maxLength={NAME_MAX_LENGTH}
          placeholder="f.eks. Freja"
          onChange={(event) => setName(event.target.value)}
        />
      </Field>
      <Button type="submit" variant="primary" disabled={saving}>
        Gem
      </Button>
    </form>
  );
}
