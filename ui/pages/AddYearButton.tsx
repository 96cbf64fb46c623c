// The empty states' way to a first school year: asks for its name, then
// creates and selects it.

import { Plus } from 'lucide-react';
import { Button } from '../shell/kit/Button';
import { usePromptNewYear } from '../shell/kit/usePromptNewYear';

export function AddYearButton({ education }: { education: { id: string; name: string } }) {
  const promptNewYear = usePromptNewYear();
  return (
    <Button
      variant="primary"
      icon={<Plus size={16} aria-hidden="true" />}
      onClick={() => void promptNewYear(education.id, education.name)}
    >
      Tilføj skoleår
    </Button>
  );
}
