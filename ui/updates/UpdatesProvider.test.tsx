// @vitest-environment jsdom
// The update screens over a stand-in host bridge and a real database: the
// automatic check (when it runs, and that its failure stays silent), the
// manual check, installing with its progress texts and its refusal to close,
// a failed installation, the banner, and the preview without a host.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { writeBatch } from '../data/db';
import { getSetting, setSettings } from '../data/settings';
import { useTestDatabase } from '../data/testing';
import { AUTOSAVE_FLUSHERS } from '../shell/autosave';
import { ToastProvider } from '../shell/kit/toast';
import type { BridgeObject } from '../shell/ipc/ipc';
import { UpdateBanner } from './UpdateBanner';
import { UpdateDialog } from './UpdateDialog';
import { UpdatesProvider, useUpdates } from './UpdatesProvider';
import { UpdateSettings } from './UpdateSettings';
import type { UpdateInfo, UpdateProgress } from './updates';

useTestDatabase();

const INFO: UpdateInfo = { version: '1.3.5', currentVersion: '1.3.4', notes: 'Hurtigere søgning', date: null };

interface FakeHost {
  calls: string[];
  answers: Record<string, () => Promise<unknown>>;
  progress: (message: UpdateProgress) => void;
}

function installHost(answers: Record<string, () => Promise<unknown>>): FakeHost {
  const host: FakeHost = { calls: [], answers, progress: () => {} };
  const channels = new Map<number, (message: unknown) => void>();
  const bridge: BridgeObject = {
    invoke: (cmd: string, body: unknown) => {
      host.calls.push(cmd);
      if (cmd === 'update_install') {
        const id = (JSON.parse(JSON.stringify(body)) as { onEvent: { __channel__: number } }).onEvent.__channel__;
        host.progress = (message) => channels.get(id)?.(message);
      }
      const answer = host.answers[cmd];
      return answer ? answer() : Promise.reject(`command ${cmd} not found`);
    },
    listen: () => 0,
    unlisten: () => {},
    channel: (handler) => {
      channels.set(channels.size + 1, handler);
      return channels.size;
    },
  };
  window.__TAVRUN_IPC__ = bridge;
  return host;
}

const never = () => new Promise<never>(() => {});

function Screens() {
  const { openDialog } = useUpdates();
  return (
    <>
      <UpdateBanner />
      <UpdateSettings />
      <UpdateDialog />
      <button onClick={openDialog}>åbn dialog</button>
    </>
  );
}

async function mount() {
  render(
    <UpdatesProvider>
      <Screens />
    </UpdatesProvider>,
  );
  await settle();
}

/** Lets the database and host promises run; with fake timers, also moves the clock. */
async function settle(ms = 0) {
  await act(async () => {
    if (vi.isFakeTimers()) await vi.advanceTimersByTimeAsync(ms);
    for (let i = 0; i < 20; i++) await Promise.resolve();
    await new Promise((resolve) => (vi.isFakeTimers() ? resolve(null) : setTimeout(resolve, 5)));
  });
}

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  delete window.__TAVRUN_IPC__;
});

describe('the automatic check', () => {
  const now = Date.parse('2026-12-31T12:00:00Z');
  const hoursAgo = (h: number) => new Date(now - h * 3600 * 1000).toISOString();

  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'], now });
  });

  it.each<[string, string | null, string | null, boolean]>([
    ['never checked', null, null, true],
    ['switched off', '0', null, false],
    ['checked 23 hours ago', null, hoursAgo(23), false],
    ['checked 24 hours ago', null, hoursAgo(24), true],
    ['a stored time in the future', null, hoursAgo(-3), true],
    ['a stored text that is no time', null, 'garbage', true],
  ])('%s', async (_name, auto, lastCheck, runs) => {
    await setSettings([
      ['updates.auto', auto],
      ['updates.lastCheck', lastCheck],
    ]);
    const host = installHost({ update_available: async () => true, update_check: async () => INFO });
    await mount();
    await settle(7900);
    expect(host.calls).not.toContain('update_check');
    await settle(200);
    expect(host.calls.filter((c) => c === 'update_check')).toHaveLength(runs ? 1 : 0);
    if (runs) {
      expect(screen.getByRole('status').textContent).toContain('TAVRUN 1.3.5 er klar til at blive installeret.');
      expect(await getSetting('updates.lastCheck')).toBe(new Date(now + 8000).toISOString());
    }
  });

  it('fails silently, and the same failure on the button is shown', async () => {
    const host = installHost({
      update_available: async () => true,
      update_check: () => Promise.reject({ code: 'network', detail: 'Could not resolve host' }),
    });
    await mount();
    await settle(8100);
    expect(host.calls).toContain('update_check');
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.queryByText(/Sidst tjekket/)).toBeNull();

    fireEvent.click(screen.getByText('Søg efter opdateringer'));
    await settle();
    expect(screen.getByRole('alert').textContent).toBe(
      'Kunne ikke nå opdateringsserveren. Tjek din internetforbindelse, og prøv igen senere.',
    );
  });
});

describe('checking and installing', () => {
  async function foundUpdate(info: UpdateInfo = INFO, install: () => Promise<unknown> = never) {
    await setSettings([['updates.auto', '0']]);
    const host = installHost({
      update_available: async () => true,
      update_check: async () => info,
      update_install: install,
    });
    await mount();
    fireEvent.click(screen.getByText('Søg efter opdateringer'));
    await settle();
    return host;
  }

  it('shows the progress in bytes and percent, and cannot be closed while installing', async () => {
    const host = await foundUpdate();
    fireEvent.click(screen.getByText('Se ændringer og installér'));
    fireEvent.click(screen.getByText('Installér og genstart'));
    await settle();
    expect(host.calls).toContain('update_install');
    act(() => {
      host.progress({ event: 'started', total: 50 * 1024 * 1024 });
      host.progress({ event: 'chunk', downloaded: 5 * 1024 * 1024 });
    });
    expect(screen.getByText('Henter opdateringen…')).toBeTruthy();
    expect(screen.getByText('5.0 MB af 50.0 MB · 10 %')).toBeTruthy();
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('10');
    expect(screen.getByText('Luk ikke appen under opdateringen.')).toBeTruthy();
    expect(screen.queryByText('Senere')).toBeNull();

    fireEvent.keyDown(window, { key: 'Escape' });
    fireEvent.click(screen.getByLabelText('Luk'));
    expect(screen.getByRole('dialog')).toBeTruthy();

    act(() => host.progress({ event: 'verified' }));
    expect(screen.getByText('Kontrollerer signaturen…')).toBeTruthy();
    act(() => host.progress({ event: 'backingUp' }));
    expect(screen.getByText('Tager en sikkerhedskopi af dine data…')).toBeTruthy();
    act(() => host.progress({ event: 'restarting' }));
    expect(screen.getByText('Genstarter TAVRUN…')).toBeTruthy();
  });

  it('waits for pending saves before installing, but at most 4 seconds', async () => {
    const host = await foundUpdate();
    let flushed = 0;
    const quick = async () => {
      flushed += 1;
    };
    const hung = () => new Promise<void>(() => {});
    AUTOSAVE_FLUSHERS.add(quick);
    AUTOSAVE_FLUSHERS.add(hung);
    try {
      vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
      fireEvent.click(screen.getByText('åbn dialog'));
      fireEvent.click(screen.getByText('Installér og genstart'));
      await settle(3900);
      expect(flushed).toBe(1);
      expect(host.calls).not.toContain('update_install');
      await settle(200);
      expect(host.calls).toContain('update_install');
    } finally {
      AUTOSAVE_FLUSHERS.delete(quick);
      AUTOSAVE_FLUSHERS.delete(hung);
    }
  });

  it('pulses without a total and shows the bytes alone', async () => {
    const host = await foundUpdate();
    fireEvent.click(screen.getByText('åbn dialog'));
    fireEvent.click(screen.getByText('Installér og genstart'));
    await settle();
    act(() => {
      host.progress({ event: 'started', total: null });
      host.progress({ event: 'chunk', downloaded: 300 * 1024 });
    });
    expect(screen.getByRole('progressbar').hasAttribute('aria-valuenow')).toBe(false);
    expect(document.querySelector('.update-bar-fill.is-pulsing')).not.toBeNull();
    expect(screen.getByText('300 KB')).toBeTruthy();
  });

  it('keeps the update after a failed installation and offers to try again', async () => {
    let attempts = 0;
    await foundUpdate(INFO, () => {
      attempts += 1;
      return Promise.reject({ code: 'signature', detail: 'bad' });
    });
    fireEvent.click(screen.getByText('åbn dialog'));
    fireEvent.click(screen.getByText('Installér og genstart'));
    await settle();
    expect(screen.getAllByRole('alert')[0].textContent).toBe(
      'Opdateringen kunne ikke verificeres og er derfor ikke installeret. Din version og dine data er uændrede.',
    );
    fireEvent.click(screen.getByText('Prøv igen'));
    await settle();
    expect(attempts).toBe(2);
  });

  it('draws the notes as plain text, cut to 4000 characters', async () => {
    await foundUpdate({ ...INFO, notes: '<b>fed</b>' + 'x'.repeat(10000) });
    fireEvent.click(screen.getByText('åbn dialog'));
    const notes = document.querySelector('.update-notes')!;
    expect(notes.querySelector('b')).toBeNull();
    expect(notes.textContent).toBe('<b>fed</b>' + 'x'.repeat(4000 - 10));
  });

  it('says so when there are no notes', async () => {
    await foundUpdate({ ...INFO, notes: '\u0001\u0002' });
    fireEvent.click(screen.getByText('åbn dialog'));
    expect(screen.getByText('Ingen ændringsbeskrivelse til denne version.')).toBeTruthy();
  });

  it('"Senere" hides the banner, and the settings still offer the update', async () => {
    await foundUpdate();
    expect(screen.getByRole('status')).toBeTruthy();
    fireEvent.click(screen.getByText('åbn dialog'));
    fireEvent.click(screen.getAllByText('Senere').at(-1)!);
    expect(screen.queryByRole('status')).toBeNull();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByText('Se ændringer og installér')).toBeTruthy();
  });

  it('answers an up-to-date check with the running version', async () => {
    await foundUpdate(null as unknown as UpdateInfo);
    expect(screen.getByText('Du har den nyeste version (1.3.4).')).toBeTruthy();
    expect(screen.getByText(/^Sidst tjekket /)).toBeTruthy();
  });

  it('remembers switching the automatic check off and on', async () => {
    await foundUpdate();
    const box = screen.getByLabelText<HTMLInputElement>('Søg automatisk efter opdateringer ved start');
    expect(box.checked).toBe(false);
    fireEvent.click(box);
    await settle();
    expect(await getSetting('updates.auto')).toBeNull();
    fireEvent.click(box);
    await settle();
    expect(await getSetting('updates.auto')).toBe('0');
  });

  it('puts the box back and says why when the choice cannot be stored', async () => {
    await setSettings([['updates.auto', '0']]);
    installHost({ update_available: async () => true });
    render(
      <ToastProvider>
        <UpdatesProvider>
          <UpdateSettings />
        </UpdatesProvider>
      </ToastProvider>,
    );
    await settle();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await writeBatch([
      "CREATE TRIGGER full_disk BEFORE DELETE ON setting BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END",
      [],
    ]);
    const box = screen.getByLabelText<HTMLInputElement>('Søg automatisk efter opdateringer ved start');
    fireEvent.click(box);
    await settle();
    expect(box.checked).toBe(false);
    expect(
      screen.getByText('Indstillingen blev ikke gemt: Disken er fuld, så ændringen blev ikke gemt. Frigør plads, og prøv igen.'),
    ).toBeTruthy();
    expect(await getSetting('updates.auto')).toBe('0');
    vi.mocked(console.error).mockRestore();
  });
});

describe('without updates', () => {
  it('in the preview calls no host and shows no banner', async () => {
    await mount();
    expect(window.__TAVRUN_IPC__).toBeUndefined();
    expect(screen.queryByRole('status')).toBeNull();
    expect(screen.getByText(/Automatiske opdateringer er ikke slået til i denne version\./)).toBeTruthy();
    expect(screen.queryByText('Søg efter opdateringer')).toBeNull();
  });

  it.each<[string, () => Promise<unknown>]>([
    ['a build without a key', async () => false],
    ['a host that cannot answer', () => Promise.reject('command update_available not found')],
  ])('%s counts as unavailable', async (_name, answer) => {
    const host = installHost({ update_available: answer });
    await mount();
    expect(host.calls).toEqual(['update_available']);
    expect(screen.getByText(/Automatiske opdateringer er ikke slået til/)).toBeTruthy();
  });
});

it('useUpdates outside its provider says so', () => {
  const spy = vi.spyOn(console, 'error').mockImplementation(() => {});
  expect(() => render(<UpdateBanner />)).toThrow('useUpdates outside UpdatesProvider');
  spy.mockRestore();
});
