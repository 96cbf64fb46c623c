// The page's side and the worker's side of discovery, joined directly.
// Groups: what is sent per run; results equal to one run over all notes;
// a failed run followed by a whole resend.

import { describe, expect, it } from 'vitest';
import { findGlossaryCandidates, type DiscoveryNote } from './discovery';
import { discoveryClient, discoveryResponder, type DiscoveryRequest, type DiscoveryTransport } from './discoveryProtocol';

const note = (id: string, text: string, extra: Partial<DiscoveryNote> = {}): DiscoveryNote => ({
  id, title: id, text, json: '', subjectId: 'da', subjectName: 'Dansk', subjectColor: 'sky', topic: 'Lyrik', updatedAt: 't1', ...extra,
});

function joined(fail: (request: DiscoveryRequest) => boolean = () => false) {
  const respond = discoveryResponder();
  const sent: string[][] = [];
  const transport: DiscoveryTransport = async (request) => {
    sent.push(request.changed.map((changed) => changed.id));
    return fail(request) ? { run: request.run, error: 'boom' } : respond(request);
  };
  return { run: discoveryClient(transport), sent };
}

const none = new Set<string>();

describe('discovery over the protocol', () => {
  it('sends every note once, then only the changed ones, and answers as one run over all would', async () => {
    const { run, sent } = joined();
    const notes = [note('a', 'Metafor: et billedligt udtryk'), note('b', 'Allegori: en udvidet metafor'), note('c', 'Rim: ens lyd i slutningen')];
    await run(notes, none, none);
    const moved = [notes[0], { ...notes[1], topic: 'Prosa' }, { ...notes[2], text: 'Strofe: en gruppe verslinjer', updatedAt: 't2' }];
    const terms = await run(moved, none, none);
    expect(sent).toEqual([['a', 'b', 'c'], ['b', 'c']]);
    expect(terms).toEqual(findGlossaryCandidates(moved, { known: none, hidden: none }));

    const fewer = await run([moved[0]], new Set(['metafor']), none);
    expect(fewer).toEqual([]);
    expect(sent[2]).toEqual([]);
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
});
