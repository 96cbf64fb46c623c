// @vitest-environment jsdom
// The backup section as a student uses it, over a stand-in host: the listed
// snapshots, "Tag en nu" claiming success only when a copy was made, the
// running export disabling every button, cancelled confirmations and
// dialogs doing nothing, and the preview's JSON-only form with its download.
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useTestDatabase } from '../data/testing';
import { DialogProvider } from '../shell/kit/dialogs';
import { installTestBridge as host, removeTestBridge } from '../shell/ipc/testBridge';
import { ToastProvider } from '../shell/kit/toast';
import { BackupSection, NO_DATABASE_YET } from './BackupSection';

function renderSection() {
  render(
    <ToastProvider>
      <DialogProvider>
        <BackupSection />
      </DialogProvider>
    </ToastProvider>,
  );
}

useTestDatabase();

// jsdom's Blob has no text().
function blobText(blob: Blob): Promise<string> {
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.readAsText(blob);
  });
}

const SNAPSHOTS = [
  { name: '200-manual.db', created: 1_767_186_300, reason: 'manual', size: 2048 },
  { name: '100-weekly.db', created: 1_767_100_000, reason: 'weekly', size: 10 },
];

afterEach(() => {
  cleanup();
  removeTestBridge();
});

describe('BackupSection on the desktop', () => {
  it('lists the snapshots in the host order with label and size, an unknown reason as it is', async () => {
    host({ backup_list: SNAPSHOTS });
    renderSection();
    expect(await screen.findByText(/Manuel · 2/)).toBeTruthy();
    expect(screen.getByText(/weekly · 10/)).toBeTruthy();
    expect(screen.getAllByText('Gendan')).toHaveLength(2);
  });

  it('says so when there are no snapshots, and shows a failed read with its reason', async () => {
    host({ backup_list: [] });
    renderSection();
    expect(await screen.findByText('Ingen endnu — den første tages automatisk ved næste start.')).toBeTruthy();
    cleanup();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    host({
      backup_list: () => {
        throw { code: 'not-allowed', detail: 'cannot list backups: Permission denied' };
      },
    });
    renderSection();
    expect(
      await screen.findByText(
        'Sikkerhedskopierne kunne ikke læses: TAVRUN har ikke lov til at læse eller skrive dér. Tjek rettighederne, eller vælg en anden mappe.',
      ),
    ).toBeTruthy();
  });

  it('"Tag en nu" reports success only when a snapshot was made', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const invoke = host({ backup_list: [], backup_snapshot: null });
    renderSection();
    fireEvent.click(await screen.findByText('Tag en nu'));
    expect(await screen.findByText(NO_DATABASE_YET)).toBeTruthy();
    expect(screen.queryByText('Sikkerhedskopi taget')).toBeNull();
    cleanup();
    host({ backup_list: [], backup_snapshot: SNAPSHOTS[0] });
    renderSection();
    fireEvent.click(await screen.findByText('Tag en nu'));
    expect(await screen.findByText('Sikkerhedskopi taget')).toBeTruthy();
    expect(invoke).toHaveBeenCalledWith('backup_snapshot', {});
  });

  it('while the export runs its label changes and every button is disabled', async () => {
    let finish: (value: unknown) => void = () => {};
    host({
      backup_list: SNAPSHOTS,
      'plugin:dialog|save': '/home/anna/b.tavrun',
      backup_export: () => new Promise((resolve) => (finish = resolve)),
    });
    renderSection();
    await screen.findByText(/Manuel/);
    fireEvent.click(screen.getByText('Gem fuld backup…'));
    expect(await screen.findByText('Gemmer backup…')).toBeTruthy();
    for (const button of screen.getAllByRole('button')) expect((button as HTMLButtonElement).disabled).toBe(true);
    finish(null);
    expect(await screen.findByText('Fuld backup gemt i /home/anna/b.tavrun')).toBeTruthy();
    await waitFor(() => expect((screen.getByText('Tag en nu') as HTMLButtonElement).disabled).toBe(false));
  });

  it('a cancelled save dialog shows no toast', async () => {
    const invoke = host({ backup_list: [], 'plugin:dialog|save': null });
    renderSection();
    fireEvent.click(await screen.findByText('Gem fuld backup…'));
    await waitFor(() => expect(invoke).toHaveBeenCalledWith('plugin:dialog|save', expect.anything()));
    await waitFor(() => expect((screen.getByText('Tag en nu') as HTMLButtonElement).disabled).toBe(false));
    expect(screen.queryByText(/Fuld backup gemt/)).toBeNull();
    expect(invoke.mock.calls.map(([cmd]) => cmd)).not.toContain('backup_export');
  });

  it('a cancelled restore confirmation asks nothing of the host; a confirmed one restores that snapshot', async () => {
    const invoke = host({ backup_list: SNAPSHOTS, backup_restore_snapshot: () => new Promise(() => {}) });
    renderSection();
    fireEvent.click((await screen.findAllByText('Gendan'))[0]);
    expect(await screen.findByText(/gemmes først som en sikkerhedskopi/)).toBeTruthy();
    fireEvent.click(screen.getByText('Annullér'));
    await waitFor(() => expect(screen.queryByText('Gendan og genstart')).toBeNull());
    expect(invoke.mock.calls.map(([cmd]) => cmd)).not.toContain('backup_restore_snapshot');
    fireEvent.click(screen.getAllByText('Gendan')[0]);
    fireEvent.click(await screen.findByText('Gendan og genstart'));
    await waitFor(() =>
      expect(invoke).toHaveBeenCalledWith('backup_restore_snapshot', { name: '200-manual.db', maxSchema: 6 }),
    );
  });

  it('a host refusal of a restore file reaches the student in the host words', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    host({
      backup_list: [],
      'plugin:dialog|open': '/x.tavrun',
      backup_restore_file: () => {
        throw { code: 'backup-no-database', detail: 'no tavrun.db' };
      },
    });
    renderSection();
    fireEvent.click(await screen.findByText('Gendan fra backupfil…'));
    fireEvent.click(await screen.findByText('Vælg fil'));
    expect(await screen.findByText('Backupfilen indeholder ingen database.')).toBeTruthy();
  });
});

describe('BackupSection in the preview', () => {
  it('offers only the JSON export', () => {
    renderSection();
    expect(screen.getByText(/findes i desktop-appen/)).toBeTruthy();
    expect(screen.getAllByRole('button').map((button) => button.textContent)).toEqual(['Eksportér som JSON']);
  });

  it('hands the export over as a download whose address outlives the click', async () => {
    const made: Blob[] = [];
    const downloads: string[] = [];
    const revoke = vi.fn();
    vi.stubGlobal('URL', { ...URL, createObjectURL: (blob: Blob) => (made.push(blob), 'blob:export'), revokeObjectURL: revoke });
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      downloads.push(this.download);
    });
    try {
      renderSection();
      fireEvent.click(screen.getByText('Eksportér som JSON'));
      expect(await screen.findByText('Eksport hentet')).toBeTruthy();
      expect(downloads).toEqual([expect.stringMatching(/^tavrun-data-\d{4}-\d{2}-\d{2}\.json$/)]);
      expect(made[0].type).toBe('application/json');
      expect(Object.keys(JSON.parse(await blobText(made[0])).data)).toHaveLength(18);
      // Taken back at once, the address could be gone before the browser reads it.
      expect(revoke).not.toHaveBeenCalled();
    } finally {
      vi.unstubAllGlobals();
      vi.restoreAllMocks();
    }
  });
});
