// The data layer under one name, for code loaded on demand (such as the
// exports) that would otherwise pull in module after module. Everything here
// is re-exported from the module that owns it; the React bridge
// useLiveQuery is left out, so the data layer stays free of React here.

export { getDriver, inDesktopShell, type DbDriver, type Row, type SqlValue, type StatementPair } from './driver';
export { newId, nowIso, query, queryOne, writeBatch, writeContent } from './db';
export {
  isContentOnly,
  matchesChange,
  publishChanges,
  subscribeChanges,
  tablesForStatement,
  type ChangeSet,
} from './changes';
export { DatabaseTooNewError, InvalidSchemaVersionError } from './migrations';
export { SCHEMA_VERSION } from './schema';
