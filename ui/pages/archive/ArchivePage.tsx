// The archive: every stored file of the whole database ("Filer"), and
// everything archived with a way back ("Gemt væk"). Nothing here is deleted.

import { useSearchParams } from 'react-router-dom';
import { classNames } from '../../shell/kit/format';
import { PageContainer, PageHeader } from '../../shell/kit/page';
import { FilesTab } from './FilesTab';
import { StoredTab } from './StoredTab';
import '../../shell/rows.css';
import './archive.css';

export default function ArchivePage() {
  const [params, setParams] = useSearchParams();
  const stored = params.get('tab') === 'stored';
  const choose = (nextStored: boolean) =>
    setParams(
      (current) => {
        const next = new URLSearchParams(current);
        if (nextStored) next.set('tab', 'stored');
        else next.delete('tab');
        return next;
      },
      { replace: true },
    );

  return (
    <PageContainer>
      <PageHeader
        title="Arkiv"
        subtitle="Alle filer, du har vedhæftet og uploadet, sorteret efter fag og emne — og alt det, du har gemt væk. Intet her er slettet, og det hele er søgbart."
      />
      <div className="archive-tabs" role="tablist" aria-label="Arkivets dele">
        <button
          type="button"
          role="tab"
          aria-selected={!stored}
          className={classNames('archive-tab', !stored && 'is-active')}
          onClick={() => choose(false)}
        >
          Filer
        </button>
        <button
          type="button"
          role="tab"
          aria-selected={stored}
          className={classNames('archive-tab', stored && 'is-active')}
          onClick={() => choose(true)}
        >
          Gemt væk
        </button>
      </div>
      <div role="tabpanel">{stored ? <StoredTab /> : <FilesTab />}</div>
    </PageContainer>
  );
}
