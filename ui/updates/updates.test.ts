// The update helpers: the host's answer, the download percentage, release notes cleaning, the
// automatic-check rule and the message per error code.
import { describe, expect, it } from 'vitest';
import { RejectedValue } from '../data/failures';
import { cleanNotes, downloadPercent, readUpdateInfo, shouldAutoCheck, updateErrorMessage } from './updates';

describe('readUpdateInfo', () => {
  it('puts the host answer in the documented order', () => {
    const info = readUpdateInfo({ currentVersion: '1.3.4', date: null, notes: 'Nyt', version: '1.3.5' });
    expect(Object.keys(info!)).toEqual(['version', 'currentVersion', 'notes', 'date']);
    expect(info).toEqual({ version: '1.3.5', currentVersion: '1.3.4', notes: 'Nyt', date: null });
  });
  it('answers null for no update', () => {
    expect(readUpdateInfo(null)).toBeNull();
  });
});

describe('downloadPercent', () => {
  it.each<[number, number | null, number | null]>([
    [5 * 1024 * 1024, 50 * 1024 * 1024, 10],
    [0, 100, 0],
    [1, 3, 33],
    [2, 3, 67],
    [150, 100, 100],
    [-5, 100, 0],
    [10, null, null],
    [10, 0, null],
    [10, -1, null],
  ])('%d of %s', (downloaded, total, percent) => {
    expect(downloadPercent(downloaded, total)).toBe(percent);
  });
});

describe('cleanNotes', () => {
  it('drops control characters but keeps tabs and line breaks, then trims', () => {
    expect(cleanNotes('  Nyt:\u0007\n\t- hurtigere\r\n\u001b[31mrødt\u0000  ')).toBe('Nyt:\n\t- hurtigere\r\n[31mrødt');
  });
  it('cuts long notes to their first 4000 characters', () => {
    const notes = 'a'.repeat(3990) + 'bcdefghijklmnop' + 'z'.repeat(10000 - 4005);
    expect(cleanNotes(notes)).toBe('a'.repeat(3990) + 'bcdefghijk');
  });
  it.each([null, undefined, '', '\u0001\u0002\u001f', ' \n\t '])('%j counts as empty', (notes) => {
    expect(cleanNotes(notes)).toBe('');
  });
});

describe('shouldAutoCheck', () => {
  const now = Date.parse('2026-12-31T12:00:00Z');
  const hoursAgo = (h: number) => new Date(now - h * 3600 * 1000).toISOString();
  it.each<[string, boolean, string | null, boolean]>([
    ['never checked', true, null, true],
    ['switched off', false, null, false],
    ['switched off, long ago', false, hoursAgo(100), false],
    ['23 hours ago', true, hoursAgo(23), false],
    ['24 hours ago', true, hoursAgo(24), true],
    ['a time in the future', true, hoursAgo(-5), true],
    ['not a time', true, 'i går', true],
  ])('%s', (_name, enabled, lastCheck, expected) => {
    expect(shouldAutoCheck({ enabled, lastCheck, now })).toBe(expected);
  });
});

describe('updateErrorMessage', () => {
  it.each([
    ['network', 'Kunne ikke nå opdateringsserveren. Tjek din internetforbindelse, og prøv igen senere.'],
    ['signature', 'Opdateringen kunne ikke verificeres og er derfor ikke installeret. Din version og dine data er uændrede.'],
    [
      'location',
      'TAVRUN er installeret et sted, hvor den ikke selv kan skrive, og kan ikke opdatere sig selv. Hent den nye version samme vej, som du installerede TAVRUN.',
    ],
    ['unavailable', 'Opdateringer er ikke slået til i denne version af TAVRUN.'],
  ])('%s by its code, never the detail', (code, text) => {
    expect(updateErrorMessage({ code, detail: 'curl: Could not resolve host' })).toBe(text);
    expect(updateErrorMessage(new RejectedValue({ code, detail: 'x' }))).toBe(text);
  });
  it.each<[string, unknown]>([
    ['a plain host text', 'Der er ingen opdatering at installere. Søg igen.'],
    ['an engine error', new Error('boom')],
    ['nothing', undefined],
    ['an unknown code', { code: 'brand-new', detail: '' }],
  ])('%s is the general update failure', (_name, failure) => {
    expect(updateErrorMessage(failure)).toBe('Opdateringen mislykkedes. Din version og dine data er uændrede. Prøv igen senere.');
  });
});
