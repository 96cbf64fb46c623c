// What the command channel costs, measured from the page of the real app:
// the round trip of a trivial inline command, and the throughput of 1,000
// task commands sent at once (a plugin task and db_batch).
// Usage: node bench/shell/channel.mjs [round trips]   (TAVRUN_BINARY picks the app)
import { startApp, startDisplay } from '../../tests/desktop/harness.mjs';

const roundTrips = Number(process.argv[2] ?? 1000);
const CONCURRENT = 1000;

const display = await startDisplay();
const app = await startApp(display);
try {
  const result = await app.executeAsync(
    `
    const [roundTrips, concurrent] = [arguments[0], arguments[1]];
    const done = arguments[arguments.length - 1];
    const ipc = window.__TAVRUN_IPC__;
    const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) * p)];
    (async () => {
      for (let i = 0; i < 50; i += 1) await ipc.invoke('update_available', {});
      const times = [];
      const all = performance.now();
      for (let i = 0; i < roundTrips; i += 1) {
        const start = performance.now();
        await ipc.invoke('update_available', {});
        times.push(performance.now() - start);
      }
      const mean = (performance.now() - all) / roundTrips;
      const burst = async (send) => {
        const start = performance.now();
        await Promise.all(Array.from({ length: concurrent }, (_, i) => send(i)));
        return performance.now() - start;
      };
      const fsTask = await burst(() => ipc.invoke('plugin:fs|exists', { path: 'tavrun.db', baseDir: 'appData' }));
      await ipc.invoke('plugin:sql|load', { db: 'sqlite:tavrun.db' });
      const batch = await burst(() => ipc.invoke('db_batch', { db: 'sqlite:tavrun.db', stmts: [] }));
      return { mean, median: percentile(times, 0.5), p95: percentile(times, 0.95), max: Math.max(...times), fsTask, batch };
    })().then(done, (error) => done({ error: String(error && error.message || error) }));`,
    roundTrips,
    CONCURRENT,
  );
  if (result.error) throw new Error(result.error);
  const ms = (value) => `${value.toFixed(3)} ms`;
  const perSecond = (total) => `${Math.round((CONCURRENT / total) * 1000)} commands/s`;
  console.log(`round trip of update_available, ${roundTrips} calls one after another`);
  // The page's clock is coarse (about 1 ms); the mean over all calls is the finer figure.
  console.log(`  mean ${ms(result.mean)}, median ${ms(result.median)}, p95 ${ms(result.p95)}, max ${ms(result.max)}`);
  console.log(`${CONCURRENT} task commands sent at once`);
  console.log(`  plugin:fs|exists  ${ms(result.fsTask)} in all, ${perSecond(result.fsTask)}`);
  console.log(`  db_batch (empty)  ${ms(result.batch)} in all, ${perSecond(result.batch)}`);
} finally {
  await app.stop({ removeData: true });
  await display.stop();
}
