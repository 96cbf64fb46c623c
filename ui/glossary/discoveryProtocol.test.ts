// The page's side and the worker's side of discovery, joined directly.
// Groups: what is read and sent per run, in batches; results equal to one
// run over all notes; a failed run or read, and a worker replaced between
// runs, each followed by a whole resend.

import { describe, expect, it } from 'vitest';
import { findGlossaryCandidates, type DiscoveryNote } from './discovery';
import { discoveryClient, discoveryResponder, type DiscoveryRequest, type DiscoveryTransport } from './discoveryProtocol';

const note = (id: string, text: string, extra: Partial<DiscoveryNote> = {}): DiscoveryNote => ({
  id, title: id, text, json: '', subjectId: 'da', subjectName: 'Dansk', subjectColor: 'sky', topic: 'Lyrik', updatedAt: 't1', ...extra,
});

function joined(fail: (request: DiscoveryRequest) => boolean = () => false, failRead: () => boolean = () => false) {
  let responder = discoveryResponder();
  /** The notes sent before each run, by id. */
  const sent: string[][] = [];
  const read: string[][] = [];
  let sending: string[] = [];
  const transport: DiscoveryTransport = {
    send: (message) => {
      sending.push(...message.notes.map((one) => one.id));
      responder.take(message);
    },
    run: async (request) => {
      sent.push(sending);
      sending = [];
      return fail(request) ? { run: request.run, error: 'boom' } : responder.answer(request);
    },
  };
  const client = discoveryClient(transport);
  // The notes listed without their texts, and the texts read by id, as the page does.
  const run = (notes: DiscoveryNote[], known: Set<string>, hidden: Set<string>) =>
    client(
      notes.map(({ text, json, ...rest }) => ({ ...rest, textLength: text.length, jsonLength: json.length })),
      async (wanted) => {
        read.push(wanted.map((listing) => listing.id));
        if (failRead()) throw new Error('disk I/O error');
        const byId = new Map(notes.map((one) => [one.id, one]));
        return new Map(wanted.map(({ id }) => [id, { text: byId.get(id)!.text, json: byId.get(id)!.json }]));
      },
      known,
      hidden,
    );
  // As when the worker fails and this thread takes over, knowing no notes.
  const replaceWorker = () => (responder = discoveryResponder());
  return { run, sent, read, replaceWorker };
}

const none = new Set<string>();

describe('discovery over the protocol', () => {
  it('sends every note once, then only the changed ones, and answers as one run over all would', async () => {
    const { run, sent, read } = joined();
    const notes = [note('a', 'Metafor: et billedligt udtryk'), note('b', 'Allegori: en udvidet metafor'), note('c', 'Rim: ens lyd i slutningen')];
    await run(notes, none, none);
    const moved = [notes[0], { ...notes[1], topic: 'Prosa' }, { ...notes[2], text: 'Strofe: en gruppe verslinjer', updatedAt: 't2' }];
    const terms = await run(moved, none, none);
    expect(sent).toEqual([['a', 'b', 'c'], ['b', 'c']]);
    expect(read).toEqual(sent);
    expect(terms).toEqual(findGlossaryCandidates(moved, { known: none, hidden: none }));

    const fewer = await run([moved[0]], new Set(['metafor']), none);
    expect(fewer).toEqual([]);
    expect(sent[2]).toEqual([]);
    expect(read).toHaveLength(2);
  });

  it('reads and sends many notes in batches and answers as one run over all would', async () => {
    const { run, sent, read } = joined();
    // Each note defines a term of its own: Metafor plus two letters.
    const letters = (i: number) => String.fromCharCode(97 + (i % 26), 97 + Math.floor(i / 26));
    const notes = Array.from({ length: 600 }, (_, i) => note(`n${i}`, `Metafor${letters(i)}: et billedligt udtryk`));
    const terms = await run(notes, none, none);
    expect(read.map((batch) => batch.length)).toEqual([250, 250, 100]);
    expect(sent).toEqual([notes.map((one) => one.id)]);
    expect(terms).toEqual(findGlossaryCandidates(notes, { known: none, hidden: none }));
    // one subject keeps its first 80
    expect(terms).toHaveLength(80);
  });

  it('sends everything again when the worker was replaced between runs', async () => {
    const { run, sent, replaceWorker } = joined();
    const notes = [note('a', 'Metafor: et billedligt udtryk'), note('b', 'Allegori: en udvidet metafor')];
    await run(notes, none, none);
    replaceWorker();
    await expect(run(notes, none, none)).rejects.toThrow('nogle noter ikke nåede frem');
    expect((await run(notes, none, none)).map((term) => term.name)).toEqual(['Allegori', 'Metafor']);
    expect(sent).toEqual([['a', 'b'], [], ['a', 'b']]);
  });

  it('reads a note again when its text changed within the same change time', async () => {
    const { run, read } = joined();
    await run([note('a', 'Metafor: et billedligt udtryk')], none, none);
    const terms = await run([note('a', 'Allegori: en udvidet metafor')], none, none);
    expect(read).toEqual([['a'], ['a']]);
    expect(terms.map((term) => term.name)).toEqual(['Allegori']);
  });

  it('sends everything again after a failed run', async () => {
    let failing = true;
    const { run, sent } = joined(() => failing);
    const notes = [note('a', 'Metafor: et billedligt udtryk'), note('b', 'Allegori: en udvidet metafor')];
    await expect(run(notes, none, none)).rejects.toThrow('boom');
    failing = false;
    expect((await run(notes, none, none)).map((term) => term.name)).toEqual(['Allegori', 'Metafor']);
    expect(sent).toEqual([['a', 'b'], ['a', 'b']]);
  });

  it('reads and sends everything again after a failed read', async () => {
    let failing = true;
    const { run, sent, read } = joined(() => false, () => failing);
    const notes = [note('a', 'Metafor: et billedligt udtryk'), note('b', 'Allegori: en udvidet metafor')];
    await expect(run(notes, none, none)).rejects.toThrow('disk I/O error');
    failing = false;
    expect((await run(notes, none, none)).map((term) => term.name)).toEqual(['Allegori', 'Metafor']);
    expect(read).toEqual([['a', 'b'], ['a', 'b']]);
    expect(sent).toEqual([['a', 'b']]);
  });
});
