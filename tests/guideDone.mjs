// Where the browser and desktop tests start: a student who has been through
// the first-start guide, which would otherwise cover the window of every
// fresh database. The harnesses put this database in place of a fresh one
// before the app starts, unless a test asks for a first start. It holds the
// one setting and no schema version, so the app's own migration builds the
// rest around it exactly as on a fresh start.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

let bytes = null;

/** The database file's bytes: only the setting `guide` = "done". */
export async function guideDoneDatabase() {
  if (!bytes) {
    const initSqlJs = require('sql.js');
    const SQL = await initSqlJs();
    const database = new SQL.Database();
    // The same table the first schema step makes (it creates it only if missing).
    database.run('CREATE TABLE setting (key TEXT PRIMARY KEY, value TEXT NOT NULL)');
    database.run("INSERT INTO setting (key, value) VALUES ('guide', 'done')");
    bytes = database.export();
    database.close();
  }
  return bytes;
}
