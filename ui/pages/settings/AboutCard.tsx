// "Om TAVRUN": version and schema, where the interface runs, the way back to
// the guide, the update section and the help line to the maker.

import { Mail } from 'lucide-react';
import { inDesktopShell } from '../../data/driver';
import { SCHEMA_VERSION } from '../../data/schema';
import { setSetting } from '../../data/settings';
import { openLink } from '../../editors/openLink';
import { APP_VERSION, BrandWordmark } from '../../shell/kit/brand';
import { Button } from '../../shell/kit/Button';
import { useAction } from '../../shell/kit/useAction';
import { UpdateSettings } from '../../updates/UpdateSettings';
import { helpMailUrl, SUPPORT_EMAIL } from './helpMail';

export function HelpBox({ address }: { address: string }) {
  return (
    <div className="settings-help">
      <strong>Hjælp fra BELKAR</strong>
      <p>Dine noter sendes aldrig. Hvis noget knækker, kan du skrive til os — kun den besked du selv skriver.</p>
      <Button size="sm" icon={<Mail size={14} aria-hidden="true" />} onClick={() => openLink(helpMailUrl(address))}>
        Skriv til BELKAR
      </Button>
    </div>
  );
}

export function AboutCard({ supportEmail = SUPPORT_EMAIL }: { supportEmail?: string }) {
  const runAction = useAction();
  const showGuide = runAction(() => setSetting('guide', 'show'));
  return (
    <div className="settings-about">
      <div className="settings-about-row">
        <BrandWordmark />
        <p className="settings-about-line">
          Version {APP_VERSION} · databaseskema v{SCHEMA_VERSION}
          <br />
          {inDesktopShell() ? 'Desktop-app' : 'Browser-forhåndsvisning'} · Virker offline · Ingen AI · Ingen konto
        </p>
      </div>
      <div>
        <Button size="sm" variant="soft" onClick={() => void showGuide()}>
          Vis guiden igen
        </Button>
      </div>
      <UpdateSettings />
      {supportEmail !== '' && <HelpBox address={supportEmail} />}
    </div>
  );
}
