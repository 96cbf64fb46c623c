// What the command channel costs, measured from the page of the real app:
// the round trip of a trivial inline command, and the throughput of 1,000
// task commands sent at once (a plugin task and db_batch). The page's clock
// ticks in whole milliseconds, so calls are timed in rounds of 100 and
// divided; a single call's time would be a clock artefact. The floor of each,
// measured in the same run, is the same request refused by the host for a
// wrong key: the web view and the scheme's round trip with no command run.
// Usage: node bench/shell/channel.mjs [round trips]   (TAVRUN_BINARY picks the app)
import { startApp, startDisplay } from '../../tests/desktop/harness.mjs';

const roundTrips = Number(process.argv[2] ?? 1000);
const CONCURRENT = 1000;
const ROUND = 100;

const display = await startDisplay();
const app = await startApp(display);
try {
  const result = await app.executeAsync(
    `
    const [roundTrips, concurrent, round] = [arguments[0], arguments[1], arguments[2]];
    const done = arguments[arguments.length - 1];
    const ipc = window.__TAVRUN_IPC__;
    (async () => {
      const refused = async () => {
        const response = await fetch('ipc://localhost/update_available', {
          method: 'POST', headers: { 'content-type': 'application/json', 'x-tavrun-key': 'floor' }, body: '{}' });
        if (response.status !== 403) throw new Error('the floor request was not refused: ' + response.status);
        return response.text();
      };
      for (let i = 0; i < 50; i += 1) await ipc.invoke('update_available', {});
      for (let i = 0; i < 50; i += 1) await refused();
      const rounds = [];
      let all = 0;
      let floorAll = 0;
      // Interleaved, so drift in the machine weighs on both alike.
      for (let sent = 0; sent < roundTrips; sent += round) {
        let start = performance.now();
        for (let i = 0; i < round; i += 1) await ipc.invoke('update_available', {});
        const took = performance.now() - start;
        all += took;
        rounds.push(took / round);
        start = performance.now();
        for (let i = 0; i < round; i += 1) await refused();
        floorAll += performance.now() - start;
      }
      const mean = all / (rounds.length * round);
      const floorMean = floorAll / (rounds.length * round);
      const burst = async (send) => {
        const start = performance.now();
        await Promise.all(Array.from({ length: concurrent }, (_, i) => send(i)));
        return performance.now() - start;
      };
      const fsTask = await burst(() => ipc.invoke('plugin:fs|exists', { path: 'attachments', baseDir: 'appData' }));
      await ipc.invoke('plugin:sql|load', { db: 'sqlite:tavrun.db' });
      const batch = await burst(() => ipc.invoke('db_batch', { db: 'sqlite:tavrun.db', stmts: [] }));
      const burstFloor = await burst(refused);
      return { mean, floorMean, fastest: Math.min(...rounds), slowest: Math.max(...rounds), rounds: rounds.length, fsTask, batch, burstFloor };
    })().then(done, (error) => done({ error: String(error && error.message || error) }));`,
    roundTrips,
    CONCURRENT,
    ROUND,
  );
  if (result.error) throw new Error(result.error);
  const ms = (value) => `${value.toFixed(3)} ms`;
  const perSecond = (total) => `${Math.round((CONCURRENT / total) * 1000)} commands/s`;
  console.log(`round trip of update_available, ${result.rounds * ROUND} calls one after another`);
  console.log(`  mean ${ms(result.mean)} a call; rounds of ${ROUND}: fastest ${ms(result.fastest)}, slowest ${ms(result.slowest)} a call`);
  console.log(`  floor, refused for its key: mean ${ms(result.floorMean)} a call; ratio ${(result.mean / result.floorMean).toFixed(2)}×`);
  console.log(`${CONCURRENT} task commands sent at once`);
  const ratio = (total) => `ratio ${(total / result.burstFloor).toFixed(2)}×`;
  console.log(`  plugin:fs|exists  ${ms(result.fsTask)} in all, ${perSecond(result.fsTask)}, ${ratio(result.fsTask)}`);
  console.log(`  db_batch (empty)  ${ms(result.batch)} in all, ${perSecond(result.batch)}, ${ratio(result.batch)}`);
  console.log(`  floor, refused    ${ms(result.burstFloor)} in all, ${perSecond(result.burstFloor)}`);
} finally {
  await app.stop({ removeData: true });
  await display.stop();
}
