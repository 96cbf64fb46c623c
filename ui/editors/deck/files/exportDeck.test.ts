// Saving a deck: the file's name, extension and type label by format, the
// bytes of the right writer saved through the host, and a cancel as null.

import JSZip from 'jszip';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { BridgeObject } from '../../../shell/ipc/ipc';
import { testSaveHost } from '../../../export/testSaveHost';
import { type Deck, textElement } from '../model/deckFormat';
import { exportDeck } from './exportDeck';

function stubHost(answer: (headers: Record<string, string>) => string | null) {
  const host = testSaveHost(answer);
  const bridge: BridgeObject = {
    invoke: async (cmd, body, headers) => host.commands[cmd](body, headers),
    listen: () => 0,
    unlisten: () => {},
    channel: () => 0,
  };
  // jsPDF, loaded on the first export, takes its base64 functions from `window`.
  vi.stubGlobal('window', { __TAVRUN_IPC__: bridge, atob, btoa });
  return host.saved;
}

afterEach(() => vi.unstubAllGlobals());

const deck: Deck = { v: 1, theme: 'light', slides: [{ id: 's1', layout: 'blank', elements: [textElement({ x: 0, y: 0, w: 800, h: 200 }, { text: 'Hej' })] }] };

describe('exportDeck', () => {
  it.each([
    ['pdf', 'Biologi: Celler', 'Biologi  Celler.pdf', 'pdf', 'PDF', '%PDF-'],
    ['pptx', 'Biologi: Celler', 'Biologi  Celler.pptx', 'pptx', 'PowerPoint', 'PK\u0003\u0004'],
    ['pptx', '   ', 'TAVRUN.pptx', 'pptx', 'PowerPoint', 'PK\u0003\u0004'],
  ] as const)('saves %s of %j as %j', async (format, title, name, extension, label, magic) => {
    const saved = stubHost(() => `/home/anna/${name}`);
    await expect(exportDeck(deck, title, format)).resolves.toBe(`/home/anna/${name}`);
    expect(saved).toHaveLength(1);
    const [{ body, headers }] = saved;
    expect(headers).toEqual({ 'x-name': encodeURIComponent(name), 'x-ext': extension, 'x-label': label });
    expect(Buffer.from(body.subarray(0, magic.length)).toString('latin1')).toBe(magic);
  });

  it('puts the cards given into the PowerPoint file as notes', async () => {
    const saved = stubHost(() => '/tmp/x.pptx');
    await exportDeck(deck, 'Noter', 'pptx', [{ slide_id: 's1', content: 'Husk at smile' }]);
    const notes = await (await JSZip.loadAsync(saved[0].body)).file('ppt/notesSlides/notesSlide1.xml')!.async('string');
    expect(notes).toContain('<a:t>Husk at smile</a:t>');
  });

  it('answers null when the student cancels the dialog', async () => {
    stubHost(() => null);
    await expect(exportDeck(deck, 'x', 'pdf')).resolves.toBeNull();
  });
});
