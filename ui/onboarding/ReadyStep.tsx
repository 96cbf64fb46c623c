// The guide's last page: five tips on where things are.

import { FileText, Paperclip, PenLine, Search, ShieldCheck, type LucideIcon } from 'lucide-react';
import { APP_NAME } from '../shell/kit/brand';
import { modifierKeyName } from '../shell/shortcuts';
import { GuideStep } from './GuideStep';

interface Tip {
  Icon: LucideIcon;
  title: string;
  text: string;
}

function tips(): Tip[] {
  // The shortcut as the keyboard in front of the student names it: "⌘ K" on a Mac, "Ctrl+K" elsewhere.
  const searchKeys = modifierKeyName() === '⌘' ? '⌘ K' : 'Ctrl+K';
  return [
    { Icon: FileText, title: 'Noter', text: 'Åbn et fag, og tryk på “Ny note”. Alt gemmes automatisk.' },
    { Icon: PenLine, title: 'Opgaver', text: '“Start opgave” samler tekst, materiale, kilder og talekort.' },
    {
      Icon: Paperclip,
      title: 'Vedhæft filer',
      text: 'Læg lærerens papirer på en note, en opgave eller i et fag – PDF, billeder, Word og mere.',
    },
    { Icon: Search, title: 'Søg i alt', text: `Tryk ${searchKeys} for at finde noget i dine noter og filer, også tekst i fotos.` },
    { Icon: ShieldCheck, title: 'Backup', text: 'Gem en fuld backup under Indstillinger, så intet går tabt før eksamen.' },
  ];
}

export function ReadyStep({ onBack, onFinish }: { onBack: () => void; onFinish: () => void }) {
  return (
    <GuideStep title="Du er klar!" text="Det vigtigste, du skal vide:" onBack={onBack} onNext={onFinish} nextLabel={`Gå til ${APP_NAME}`}>
      <ul className="guide-tips">
        {tips().map(({ Icon, title, text }) => (
          <li key={title} className="guide-tip">
            <span className="guide-tip-icon">
              <Icon size={18} aria-hidden="true" />
            </span>
            <span>
              <strong>{title}</strong>
              <span className="guide-tip-text">{text}</span>
            </span>
          </li>
        ))}
      </ul>
    </GuideStep>
  );
}
