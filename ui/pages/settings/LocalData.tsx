// "Lokale data": where the database and the stored files are, how much there
// is, and on the desktop a way to the data folder. One live query, so it is
// current after every change.

import { FolderOpen } from 'lucide-react';
import { attachmentStore, openDataFolder } from '../../data/attachmentStore';
import { storageStats } from '../../data/attachments';
import { databaseCounts, type DatabaseCounts } from '../../data/backupData';
import { getDriver, inDesktopShell } from '../../data/driver';
import { UserFacingError } from '../../data/failures';
import { useLiveQuery } from '../../data/useLiveQuery';
import { Button } from '../../shell/kit/Button';
import { errorText } from '../../shell/kit/errorText';
import { formatBytes } from '../../shell/kit/format';
import { LoadError } from '../../shell/kit/LoadError';
import { Spinner } from '../../shell/kit/page';
import { useAction } from '../../shell/kit/useAction';

export const FOLDER_NOT_OPENED = 'Mappen kunne ikke åbnes';

const COUNTERS: ReadonlyArray<readonly [keyof DatabaseCounts, string]> = [
  ['educations', 'Uddannelser'],
  ['years', 'Skoleår'],
  ['subjects', 'Fag'],
  ['folders', 'Mapper'],
  ['notes', 'Noter'],
  ['assignments', 'Opgaver'],
];

async function loadLocalData() {
  const driver = await getDriver();
  const [location, root, counts, stats] = await Promise.all([
    driver.location(),
    attachmentStore.rootLocation(),
    databaseCounts(),
    storageStats(),
  ]);
  return { location, root, counts, stats };
}

export function LocalData() {
  const { data, error, reload } = useLiveQuery(loadLocalData, []);
  const runAction = useAction();

  const openFolder = runAction(async () => {
    try {
      await openDataFolder();
    } catch (failure) {
      console.error(failure);
      throw new UserFacingError(`${FOLDER_NOT_OPENED}. ${errorText(failure)}`);
    }
  });

  if (error && !data) return <LoadError compact title="De lokale data kunne ikke læses" error={error} onRetry={reload} />;
  if (!data) return <Spinner />;
  return (
    <div className="settings-local">
      <p className="settings-muted">Dine data gemmes udelukkende lokalt og virker uden internet.</p>
      <dl className="settings-values">
        <dt>Database</dt>
        <dd>
          <code className="settings-code">{data.location}</code>
        </dd>
        <dt>Vedhæftede filer</dt>
        <dd>
          <code className="settings-code">
            {data.root} · {data.stats.count} filer, {formatBytes(data.stats.bytes)}
          </code>
        </dd>
      </dl>
      <div className="settings-counters">
        {COUNTERS.map(([key, label]) => (
          <div key={key} className="settings-counter">
            <div className="settings-counter-number">{data.counts[key]}</div>
            <div className="settings-counter-label">{label}</div>
          </div>
        ))}
      </div>
      {inDesktopShell() && (
        <Button size="sm" icon={<FolderOpen size={14} aria-hidden="true" />} onClick={() => void openFolder()}>
          Vis datamappen
        </Button>
      )}
    </div>
  );
}
