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

// The data operations, one module per table family.
export * from './settings';
export * from './activeContext';
export * from './educations';
export * from './years';
export * from './subjects';
export * from './folders';
export * from './notes';
export * from './noteLinks';
export * from './tags';
export * from './assignments';
export * from './sources';
export * from './planEvents';
export * from './cueCards';
export * from './terms';
export * from './places';
export * from './orphanAttachments';
export * from './attachments';
export * from './attachmentStore';
export * from './attachmentText';
export * from './imageNormalize';
