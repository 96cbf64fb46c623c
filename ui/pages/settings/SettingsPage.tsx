// The settings page: the student's name, the theme, where the data lives,
// backups, and what this program is. No account and no cloud.

import type { ReactNode } from 'react';
import { HardDrive, Info, Palette, ShieldCheck, User, type LucideIcon } from 'lucide-react';
import { BackupSection } from '../../backup/BackupSection';
import { Card, PageContainer, PageHeader } from '../../shell/kit/page';
import { AboutCard } from './AboutCard';
import { LocalData } from './LocalData';
import { NameForm } from './NameForm';
import { ThemeChoice } from './ThemeChoice';
import './settings.css';

function SettingsCard({ icon: Icon, title, children }: { icon: LucideIcon; title: string; children: ReactNode }) {
  return (
    <Card className="settings-card">
      <section aria-label={title}>
        <h2 className="settings-card-title">
          <Icon size={18} aria-hidden="true" />
          {title}
        </h2>
        {children}
      </section>
    </Card>
  );
}

export default function SettingsPage() {
  return (
    <PageContainer className="settings-page">
      <PageHeader title="Indstillinger" subtitle="Ingen konto, ingen sky. Alt bor på din computer." />
      <div className="settings-cards">
        <SettingsCard icon={User} title="Dig">
          <NameForm />
        </SettingsCard>
        <SettingsCard icon={Palette} title="Udseende">
          <ThemeChoice />
        </SettingsCard>
        <SettingsCard icon={HardDrive} title="Lokale data">
          <LocalData />
        </SettingsCard>
        <SettingsCard icon={ShieldCheck} title="Backup og gendannelse">
          <BackupSection />
        </SettingsCard>
        <SettingsCard icon={Info} title="Om TAVRUN">
          <AboutCard />
        </SettingsCard>
      </div>
    </PageContainer>
  );
}
