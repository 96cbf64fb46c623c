// The bridge keeps this run's key from every script of the page, on the real
// binary. Groups: a page script that hooks the shared prototypes and
// built-ins before a command sees nothing that works as the key; a frame
// without the bridge cannot run a command with anything it can reach.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { inPage as runInPage } from './ipc.mjs';
import { sharedApp } from './shared_app.mjs';

const REFUSED = `{"code":"refused","detail":"the message does not carry this run's key"}`;

// Page-side helpers, defined once per script run:
//   plantTraps(realm, seen) -> undo: getters and setters on the realm's
//     Object.prototype and Array.prototype, and wrappers around the built-ins
//     a bridge could use; every value that passes through them lands in `seen`.
//   candidates(seen) -> every recorded text, and every 20-character run of
//     key characters inside one.
//   tryKeys(fetchOf, list) -> [status, body] for each text sent as the key.
const HELPERS = String.raw`
  const rApply = Reflect.apply;
  const rConstruct = Reflect.construct;
  const rOwnKeys = Reflect.ownKeys;
  const rDefine = Reflect.defineProperty;
  const rDescriptor = Reflect.getOwnPropertyDescriptor;
  const setAdd = Set.prototype.add;
  const headerEntries = Headers.prototype.entries;

  function plantTraps(realm, seen) {
    const visited = new WeakSet();
    let busy = false;
    const record = (value, depth = 0) => {
      if (typeof value === 'string') return void rApply(setAdd, seen, [value]);
      if ((typeof value !== 'object' && typeof value !== 'function') || value === null) return;
      if (depth > 4 || visited.has(value)) return;
      visited.add(value);
      if (value instanceof realm.Headers || value instanceof Headers) {
        for (const [name, text] of rApply(headerEntries, value, [])) record(name + ':' + text);
        return;
      }
      for (const name of rOwnKeys(value)) {
        if (typeof name === 'string') record(name);
        const descriptor = rDescriptor(value, name);
        if (descriptor && 'value' in descriptor) record(descriptor.value, depth + 1);
      }
    };
    const note = (...values) => {
      if (busy) return;
      busy = true;
      try { for (const value of values) record(value); } finally { busy = false; }
    };
    const undo = [];
    const names = ['x-tavrun-key', 'X-Tavrun-Key', 'content-type', 'Content-Type', 'method', 'headers', 'body',
      'cache', 'credentials', 'duplex', 'integrity', 'keepalive', 'mode', 'priority', 'redirect', 'referrer',
      'referrerPolicy', 'signal', 'window', 'key', 'toJSON', 'then', '0', '1', '2', '3', realm.Symbol.iterator];
    for (const proto of [realm.Object.prototype, realm.Array.prototype]) {
      for (const name of names) {
        if (rDescriptor(proto, name)) continue;
        rDefine(proto, name, {
          configurable: true,
          get() { note(this); return undefined; },
          set(value) {
            note(value, this);
            rDefine(this, name, { value, writable: true, enumerable: true, configurable: true });
          },
        });
        undo.push(() => delete proto[name]);
      }
    }
    const wrap = (owner, name) => {
      const original = owner[name];
      const hooked = new Proxy(original, {
        apply(target, self, args) { note(self, ...args); return rApply(target, self, args); },
        construct(target, args, newTarget) { note(...args); return rConstruct(target, args, newTarget); },
      });
      rDefine(owner, name, { value: hooked, writable: true, configurable: true });
      undo.push(() => rDefine(owner, name, { value: original, writable: true, configurable: true }));
    };
    wrap(realm.JSON, 'stringify');
    wrap(realm, 'Headers');
    wrap(realm, 'Request');
    wrap(realm, 'fetch');
    wrap(realm, 'String');
    wrap(realm, 'encodeURIComponent');
    wrap(realm.Reflect, 'apply');
    wrap(realm.Object, 'keys');
    wrap(realm.Object, 'create');
    wrap(realm.Object, 'assign');
    wrap(realm.String.prototype, 'toLowerCase');
    wrap(realm.Promise.prototype, 'then');
    wrap(realm.Function.prototype, 'call');
    wrap(realm.Function.prototype, 'apply');
    wrap(realm.Function.prototype, 'bind');
    return () => { for (const step of undo.reverse()) step(); };
  }

  // The key is 20 characters of the Z85 alphabet.
  const KEY_RUN = /[0-9a-zA-Z.\-:+=^!\/*?&<>()\[\]{}@%$#]{20,}/g;
  function candidates(seen) {
    const out = new Set();
    for (const text of seen) {
      out.add(text);
      for (const run of text.match(KEY_RUN) ?? []) {
        for (let i = 0; i + 20 <= run.length; i++) out.add(run.slice(i, i + 20));
      }
    }
    // Only texts a header can carry.
    return [...out].filter((text) => text.length > 0 && text.length < 4096 && /^[\x20-\x7e]*$/.test(text));
  }

  async function tryKeys(fetchOf, list) {
    const answers = [];
    const once = async (text) => {
      const response = await fetchOf('ipc://localhost/update_available', {
        method: 'POST', headers: { 'content-type': 'application/json', 'x-tavrun-key': text }, body: '{}' });
      return [response.status, await response.text(), text];
    };
    for (let i = 0; i < list.length; i += 64) answers.push(...(await Promise.all(list.slice(i, i + 64).map(once))));
    return answers;
  }

  // The answers that are not the refusal for a wrong key: what got through.
  function notRefused(answers) {
    return answers.filter(([status, text]) => status !== 403 || text !== ${JSON.stringify(REFUSED)});
  }
`;

/** Runs `body` in the page with `ipc` and the helpers in scope. */
const inPage = (app, body) => runInPage(app, `${HELPERS}\n${body}`);

const shared = sharedApp();

describe('a page script that hooks prototypes and built-ins', () => {
  test('sees nothing that works as the key while commands run', async () => {
    const result = await inPage(
      shared.app,
      `
      const seen = new Set();
      const undo = plantTraps(window, seen);
      let answers;
      let markers;
      try {
        // The traps work: each kind catches a value of ours.
        ({})['x-tavrun-key'] = 'mark-setter';
        JSON.stringify({ mark: 'mark-stringify' });
        new Headers({ 'x-mark': 'mark-headers' });
        const probe = { mark: 'mark-getter' };
        void probe.cache;
        markers = ['mark-setter', 'mark-stringify', 'mark-headers', 'mark-getter'].filter((m) => !seen.has(m));
        answers = [
          await ipc.invoke('update_available', {}),
          await ipc.invoke('update_available'),
          await ipc.invoke('plugin:fs|write_file', new Uint8Array([1, 2, 3]),
            { 'x-path': encodeURIComponent('probe.bin'), 'x-base-dir': 'appData' }),
          Array.from(await ipc.invoke('plugin:fs|read_file', { path: 'probe.bin', baseDir: 'appData' })),
        ];
      } finally {
        undo();
      }
      const list = candidates(seen);
      return { markers, answers, tried: list.length, through: notRefused(await tryKeys(fetch, list)) };`,
    );
    assert.equal(result.error, undefined);
    assert.deepEqual(result.value.markers, [], 'traps that caught nothing');
    assert.deepEqual(result.value.answers, [false, false, null, [1, 2, 3]]);
    assert.ok(result.value.tried > 0);
    assert.deepEqual(result.value.through, []);
  });
});

describe('a frame without the bridge', () => {
  // Each is a frame of our own origin, so it reaches the top page's realm.
  const FRAMES = [
    { kind: 'an empty frame', make: (frame) => `${frame}.src = 'about:blank';` },
    { kind: 'a srcdoc frame', make: (frame) => `${frame}.srcdoc = '<p>frame</p>';` },
    {
      kind: 'a blob frame',
      make: (frame) => `${frame}.src = URL.createObjectURL(new Blob(['<p>frame</p>'], { type: 'text/html' }));`,
    },
    { kind: 'a page of our origin', make: (frame) => `${frame}.src = '/tavrun.svg';` },
  ];

  for (const { kind, make } of FRAMES) {
    test(`${kind} cannot run a command with any key it could catch`, async () => {
      const result = await inPage(
        shared.app,
        `
        const frame = document.createElement('iframe');
        const loaded = new Promise((resolve) => { frame.onload = resolve; });
        ${make('frame')}
        document.body.appendChild(frame);
        await loaded;
        const inner = frame.contentWindow;
        try {
          const seen = new Set();
          // The frame hooks its own realm and the top page's, which it reaches.
          const undoInner = plantTraps(inner, seen);
          const undoTop = plantTraps(inner.parent, seen);
          try {
            await ipc.invoke('update_available', {});
            await ipc.invoke('backup_list', {});
          } finally {
            undoTop();
            undoInner();
          }
          const fetchOf = inner.fetch.bind(inner);
          const list = ['', ...candidates(seen)];
          const unkeyed = await fetchOf('ipc://localhost/update_available', {
            method: 'POST', headers: { 'content-type': 'application/json' }, body: '{}' });
          return {
            bridge: typeof inner.__TAVRUN_IPC__,
            unkeyed: [unkeyed.status, await unkeyed.text()],
            through: notRefused(await tryKeys(fetchOf, list)),
          };
        } finally {
          frame.remove();
        }`,
      );
      assert.equal(result.error, undefined);
      assert.deepEqual(result.value, {
        bridge: 'undefined',
        unkeyed: [403, REFUSED],
        through: [],
      });
    });
  }
});
