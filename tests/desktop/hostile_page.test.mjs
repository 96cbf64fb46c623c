// A hostile script in the page, on the real binary. Groups: SQL that would
// reach a raw function pointer is refused on every way SQL enters the host,
// and the host lives on; a file the open dialog answered cannot be made a
// backup's destination, and one it did not answer is not copied into the
// attachment store.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, describe, test } from 'node:test';

import { inPage } from './ipc.mjs';
import { sharedApp } from './shared_app.mjs';

const scratch = mkdtempSync(path.join(os.tmpdir(), 'tavrun-hostile-'));
const picked = path.join(scratch, 'picked.tavrun');
writeFileSync(picked, 'the backup the student picked to restore from');
const notPicked = path.join(scratch, 'Karakterer.pdf');
writeFileSync(notPicked, '%PDF-1.4 a file of the student that no dialog answered');
after(() => rmSync(scratch, { recursive: true, force: true }));

const shared = sharedApp({ args: [`--test-open=${picked}`] });

// Each statement through plugin:sql|select, plugin:sql|execute and db_batch,
// as the page's driver sends them; answers what each said ("code: detail").
const throughEveryCommand = (sql, values) =>
  inPage(
    shared.app,
    `const [sql, values] = arguments;
     const db = 'sqlite:tavrun.db';
     const said = async (call) => { try { await call(); return 'ran'; } catch (e) { return e.code + ': ' + e.detail; } };
     return [
       await said(() => ipc.invoke('plugin:sql|select', { db, query: sql, values })),
       await said(() => ipc.invoke('plugin:sql|execute', { db, query: sql, values })),
       await said(() => ipc.invoke('db_batch', { db, stmts: [{ sql, params: values }] })),
     ];`,
    sql,
    values,
  );

describe('SQL from the page', () => {
  test('fts3_tokenizer and virtual tables are refused, and the host lives on', async () => {
    const cases = [
      ["SELECT hex(fts3_tokenizer('simple'))", [], /^db-error: .*not authorized to use function: fts3_tokenizer/],
      ["SELECT fts3_tokenizer('bogus', x'4141414141414141')", [], /^db-error: .*not authorized to use function: fts3_tokenizer/],
      ["SELECT fts3_tokenizer('bogus', ?)", ['AAAAAAAA'], /^db-error: .*not authorized to use function: fts3_tokenizer/],
      ['CREATE VIRTUAL TABLE t USING fts3(x, tokenize=bogus)', [], /^db-error: \(code: 23\) not authorized/],
    ];
    for (const [sql, values, refusal] of cases) {
      const { value: said } = await throughEveryCommand(sql, values);
      assert.equal(said.length, 3, sql);
      for (const text of said) assert.match(text, refusal, sql);
    }
    const { value: rows } = await inPage(
      shared.app,
      `return ipc.invoke('plugin:sql|select', { db: 'sqlite:tavrun.db', query: "SELECT count(*) AS n FROM sqlite_schema WHERE name = 't'", values: [] });`,
    );
    assert.deepEqual(rows, [{ n: 0 }]);
  });
});

describe('what the dialogs answered', () => {
  test('a file picked in the open dialog is not a destination for a backup', async () => {
    const { value: answered } = await inPage(shared.app, `return ipc.invoke('plugin:dialog|open', { multiple: false });`);
    assert.equal(answered, picked);
    const exported = await inPage(
      shared.app,
      `return ipc.invoke('backup_export', { dest: arguments[0], appVersion: '1.3.4' });`,
      picked,
    );
    assert.deepEqual(exported, { error: { code: 'not-chosen', detail: `not answered by a dialog: ${picked}` } });
    assert.equal(readFileSync(picked, 'utf8'), 'the backup the student picked to restore from');
  });

  test('a file no dialog answered is not copied into the attachment store', async () => {
    const imported = await inPage(
      shared.app,
      `return ipc.invoke('attachment_import', { path: arguments[0], name: 'id-Karakterer.pdf' });`,
      notPicked,
    );
    assert.deepEqual(imported, { error: { code: 'not-chosen', detail: `not answered by a dialog: ${notPicked}` } });
    assert.equal(existsSync(path.join(shared.app.dataDir, 'attachments', 'id-Karakterer.pdf')), false);
  });
});
