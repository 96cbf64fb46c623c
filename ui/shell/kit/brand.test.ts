// The interface's version is the host's: the update check, the backup
// archive's manifest and the JSON export all carry it, so it must not drift
// from the host's configuration or the package's version.

import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { APP_VERSION } from './brand';

const fromRoot = (name: string) => readFileSync(new URL(`../../../${name}`, import.meta.url), 'utf8');

describe('APP_VERSION', () => {
  it('is the host version and the package version', () => {
    expect(/kVersion = "([^"]+)"/.exec(fromRoot('config/app_config.h'))?.[1]).toBe(APP_VERSION);
    expect((JSON.parse(fromRoot('package.json')) as { version: string }).version).toBe(APP_VERSION);
  });
});
