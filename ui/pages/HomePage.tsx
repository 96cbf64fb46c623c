// Stand-in for the home page until it is built: greets and points to the
// context switcher, so the frame has something to show on "/".

import { useActiveContext } from '../shell/ActiveContext';
import { APP_NAME } from '../shell/kit/brand';
import { greeting } from '../shell/kit/format';
import { PageContainer, PageHeader } from '../shell/kit/page';

export default function HomePage() {
  const { education, year } = useActiveContext();
  const where = education ? [education.name, year?.name].filter(Boolean).join(' · ') : APP_NAME;
  return (
    <PageContainer>
      <PageHeader eyebrow={where} title={greeting()} />
    </PageContainer>
  );
}
