// The home page's data at a big student's scale, each figure beside a floor
// measured in the same run.
//
//   npx vite-node bench/home/home.bench.ts
//
// In-memory databases on the preview's engine (sql.js) hold one education,
// one year of ten subjects and 5 000 or 50 000 notes (the start-up
// benchmark's data). Printed, as the median over the rounds:
// - home data: `loadHome` for the active year through the data layer, with
//   the list indexes; for comparison once without them. Floor: the same SQL
//   statements with the same values, run one after another directly on the
//   same engine connection.
// - write to refreshed data, at 5 000 notes: a note renamed through the data
//   layer until the home page's live query has its data again (the change
//   bus, the 30 ms reload delay, `loadHome`). Floor: the same write and the
//   same reads directly on the connection, plus the same 30 ms delay.
// Goals: home data at 50 000 notes ≤ 50 ms; write to refreshed data at
// 5 000 notes ≤ 100 ms.

import { webcrypto } from 'node:crypto';
import initSqlJs, { type Database } from 'sql.js';
import { subscribeChanges } from '../../ui/data/changes';
import { setDriverForTesting, type DbDriver, type SqlValue } from '../../ui/data/driver';
import { makeEngineDriver } from '../../ui/data/engineDriver';
import { bringUpToDate, migrate } from '../../ui/data/migrations';
import { renameNote } from '../../ui/data/notes';
import { loadHome } from '../../ui/pages/homeData';
import { studyDataSql } from '../startup/seed.mjs';
import { median, timed } from '../stats.mjs';

globalThis.crypto ??= webcrypto as Crypto;

const SCOPE = { educationId: 'e1', yearId: 'y1' };
const RELOAD_DELAY_MS = 30; // the live queries' delay after a change

const SQL = await initSqlJs();

async function studentDatabase(notes: number, withIndexes: boolean): Promise<{ database: Database; driver: DbDriver }> {
  const database = new SQL.Database();
  const driver = makeEngineDriver(database);
  await (withIndexes ? bringUpToDate(driver) : migrate(driver));
  database.exec(studyDataSql(notes));
  return { database, driver };
}

/** The driver with every select it runs written down. */
function recording(driver: DbDriver): { driver: DbDriver; sent: Array<[string, readonly SqlValue[]]> } {
  const sent: Array<[string, readonly SqlValue[]]> = [];
  return {
    sent,
    driver: { ...driver, select: (sql, params = []) => (sent.push([sql, params]), driver.select(sql, params)) },
  };
}

function runDirect(database: Database, statements: ReadonlyArray<readonly [string, readonly SqlValue[]]>): void {
  for (const [sql, params] of statements) {
    const statement = database.prepare(sql);
    statement.bind(params as SqlValue[]);
    while (statement.step()) statement.get();
    statement.free();
  }
}

async function medianMs(rounds: number, run: () => unknown): Promise<number> {
  const times: number[] = [];
  for (let i = 0; i < rounds; i += 1) times.push(await timed(run));
  return median(times);
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const line = (what: string, figure: number, floor: number, goal?: number) =>
  console.log(
    `  ${what.padEnd(34)} ${figure.toFixed(1).padStart(7)} ms   floor ${floor.toFixed(1).padStart(6)} ms   ratio ${(figure / floor).toFixed(2)}x` +
      (goal ? `   goal <= ${goal} ms` : ''),
  );

console.log('home page data, median per round');
for (const notes of [5_000, 50_000]) {
  const { database, driver } = await studentDatabase(notes, true);
  const recorder = recording(driver);
  setDriverForTesting(recorder.driver);
  await loadHome(SCOPE); // warm, and write down what it sends
  const statements = [...recorder.sent];
  const figure = await medianMs(15, () => loadHome(SCOPE));
  const floor = await medianMs(15, () => runDirect(database, statements));
  line(`${notes} notes, home data`, figure, floor, notes === 50_000 ? 50 : undefined);

  if (notes === 5_000) {
    let round = 0;
    const refresh = await medianMs(15, async () => {
      const refreshed = new Promise<void>((resolve) => {
        let timer: ReturnType<typeof setTimeout> | undefined;
        const stop = subscribeChanges(() => {
          clearTimeout(timer);
          timer = setTimeout(() => void loadHome(SCOPE).then(() => (stop(), resolve())), RELOAD_DELAY_MS);
        });
      });
      await renameNote('n1', `Omdøbt ${(round += 1)}`);
      await refreshed;
    });
    const refreshFloor = await medianMs(15, async () => {
      runDirect(database, [["UPDATE note SET title = ?, updated_at = ? WHERE id = ?", [`Direkte ${(round += 1)}`, new Date().toISOString(), 'n1']]]);
      await sleep(RELOAD_DELAY_MS);
      runDirect(database, statements);
    });
    line(`${notes} notes, write to refreshed data`, refresh, refreshFloor, 100);
  }
  setDriverForTesting(null);
  database.close();

  const bare = await studentDatabase(notes, false);
  setDriverForTesting(bare.driver);
  await loadHome(SCOPE);
  const without = await medianMs(3, () => loadHome(SCOPE));
  const withoutFloor = await medianMs(3, () => runDirect(bare.database, statements));
  line(`${notes} notes, without list indexes`, without, withoutFloor);
  setDriverForTesting(null);
  bare.database.close();
}
