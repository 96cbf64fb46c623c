// The empty states' way to a first school year: asks for its name, then
// creates and selects it. Pages that need a school year show NoYearYet,
// which also leads to a first education when there is none.

import { GraduationCap, Plus } from 'lucide-react';
import { Button } from '../shell/kit/Button';
import { useCreateDialogs } from '../shell/kit/createDialogs';
import { Card, EmptyState, PageContainer, PageHeader } from '../shell/kit/page';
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

export function NoYearYet({
  title,
  education,
  yearBody,
  educationBody,
}: {
  title: string;
  education: { id: string; name: string } | null;
  yearBody: string;
  educationBody: string;
}) {
  const create = useCreateDialogs();
  return (
    <PageContainer>
      <PageHeader title={title} />
      <Card>
        {education ? (
          <EmptyState
            title={`Ingen skoleår i ${education.name}`}
            body={yearBody}
            actions={<AddYearButton education={education} />}
          />
        ) : (
          <EmptyState
            title="Tilføj først en uddannelse"
            body={educationBody}
            actions={
              <Button
                variant="primary"
                icon={<GraduationCap size={16} aria-hidden="true" />}
                onClick={() => create?.newEducation()}
              >
                Tilføj uddannelse
              </Button>
            }
          />
        )}
      </Card>
    </PageContainer>
  );
}
