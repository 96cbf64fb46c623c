// Stands between stored content and its editor: the editor is mounted only
// when the content passes the check; otherwise a notice with the reason and
// a way to copy the readable text out. Nothing is written either way.

import { useMemo, type ReactNode } from 'react';
import { TriangleAlert } from 'lucide-react';
import { Button } from '../shell/kit/Button';
import { useToast } from '../shell/kit/toast';
import { rawText, type CheckResult } from './contentGuard';

/** `check` is the kind's content check (its registry entry's `checkContent`). */
export function ContentGuard({ check, json, children }: { check: (json: string) => CheckResult; json: string; children: ReactNode }) {
  const result = useMemo(() => check(json), [check, json]);
  const toast = useToast();
  if (result.ok) return <>{children}</>;

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(rawText(json));
      toast('Tekst kopieret');
    } catch (error) {
      console.error(error);
      toast('Kunne ikke kopiere', 'error');
    }
  };

  return (
    <div className="content-guard" role="alert">
      <h2 className="content-guard-title">
        <TriangleAlert size={18} aria-hidden />
        Dette indhold kan ikke åbnes sikkert
      </h2>
      <p className="content-guard-reason">{result.reason}</p>
      <p>
        Intet er slettet eller ændret. For at undgå at overskrive originalen er redigering slået fra. Du kan kopiere den
        tekst, der kan læses, og gendanne en sikkerhedskopi under Indstillinger.
      </p>
      <div>
        <Button onClick={() => void copy()}>Kopiér læsbar tekst</Button>
      </div>
    </div>
  );
}
