// The folder import's pure rules. Groups: icons a subject's name suggests;
// the tree (junk dropped, parts normalised, the common root); zip entry names
// of old Windows systems; the plan in both modes; the result texts.

import { describe, expect, it } from 'vitest';
import { decodeEntryName } from './importSources';
import { folderPathsOf, planSubjects, treeInto } from './importPlan';
import { importButtonText, problemsHeading, progressText, resultText } from './importTexts';
import { buildImportTree, type ImportTree } from './importTree';
import { guessSubjectIcon } from './subjectIcons';

const noRead = async () => new File([], 'x');
const tree = (paths: string[], fallback = 'Importeret'): ImportTree =>
  buildImportTree(paths.map((path) => ({ path, size: 1, read: noRead })), fallback);
const paths = (t: ImportTree) => t.entries.map((entry) => [...entry.dirs, entry.name].join('/'));

describe('icons a subject name suggests', () => {
  it.each<[string, string | null]>([
    ['Biologi C', 'bio'],
    ['Informatik', 'code'],
    ['Billedkunst', 'art'],
    ['Kemi', 'atom'],
    ['Matematik A', 'calc'],
    ['IT', 'code'],
    ['Kit og lim', null],
    ['Ret og pligt', 'law'],
    ['Arret', null],
    ['Natur/teknologi', 'bio'],
    ['Dansk', 'book'],
    ['Samfundsfag', 'econ'],
    ['Idræt', 'sport'],
    ['Noter fra sommeren', null],
  ])('%s → %s', (name, icon) => {
    expect(guessSubjectIcon(name)).toBe(icon);
  });
});

describe('the tree of a choice', () => {
  it.each<[string, string[], string[]]>([
    ['hidden files and folders', ['A/.DS_Store', 'A/.git/config', 'A/b.txt'], ['b.txt']],
    ['macOS metadata', ['__MACOSX/._x', 'A/__MACOSX/y', 'A/b.txt', 'c.txt'], ['A/b.txt', 'c.txt']],
    ['Office lock files', ['A/~$Opgave.docx', 'A/Opgave.docx'], ['Opgave.docx']],
    ['system files in any case', ['A/Thumbs.db', 'A/DESKTOP.INI', 'A/Icon\r', 'A/Icon', 'A/b.txt'], ['Icon', 'b.txt']],
    ['"..", "." and empty parts only dropped', ['A/../../b.txt', './A//c.txt', '/A/d.txt'], ['b.txt', 'c.txt', 'd.txt']],
    ['backslashes split too', ['A\\Sub\\b.txt'], ['Sub/b.txt']],
  ])('%s', (_case, input, expected) => {
    expect(paths(tree(input))).toEqual(expected);
  });

  it('normalises every part to NFC and trims it, so one folder written two ways is one', () => {
    const t = tree(['Skole/A\u030ar /noter.txt', 'Skole/\u00c5r/ opgave.txt ']);
    expect(t.rootName).toBe('Skole');
    expect(t.entries.map((entry) => [entry.dirs, entry.name])).toEqual([
      [['År'], 'noter.txt'],
      [['År'], 'opgave.txt'],
    ]);
  });

  it.each<[string, string[], string, string[]]>([
    ['one folder holding everything is the root', ['Skole/Dansk/a.txt', 'Skole/b.txt'], 'Skole', ['Dansk/a.txt', 'b.txt']],
    ['a file beside the folder: the fallback', ['Skole/a.txt', 'b.txt'], 'Importeret', ['Skole/a.txt', 'b.txt']],
    ['two folders: the fallback', ['Dansk/a.txt', 'Tysk/b.txt'], 'Importeret', ['Dansk/a.txt', 'Tysk/b.txt']],
    ['junk does not count against the root', ['Skole/a.txt', '.DS_Store', '__MACOSX/Skole/._a.txt'], 'Skole', ['a.txt']],
  ])('%s', (_case, input, root, expected) => {
    const t = tree(input);
    expect(t.rootName).toBe(root);
    expect(paths(t)).toEqual(expected);
  });

  it('an empty choice has the fallback root, normalised, and no entries', () => {
    expect(tree(['.DS_Store'], ' Noter 2026 ')).toEqual({ rootName: 'Noter 2026', entries: [] });
  });
});

describe('zip entry names', () => {
  it.each<[string, number[], string]>([
    ['valid UTF-8', [...new TextEncoder().encode('Øvelser/få.txt')], 'Øvelser/få.txt'],
    ['code page 865 Ø (157)', [157, 118, 101, 108, 115, 101, 114], 'Øvelser'],
    ['every Danish letter of code page 865', [145, 155, 134, 146, 157, 143, 130], 'æøåÆØÅé'],
    ['any other byte as itself', [0x41, 0xe9, 0x42], 'AéB'],
  ])('%s', (_case, bytes, name) => {
    expect(decodeEntryName(new Uint8Array(bytes))).toBe(name);
  });
});

describe('the plan', () => {
  const skole = tree(['Skole/Matematik/Regneark.xlsx', 'Skole/readme.md', 'Skole/Dansk/Noter.txt', 'Skole/Dansk/Digte/Digt 10.txt', 'Skole/Dansk/Digte/Digt 2.txt', 'Skole/Ældre/x.pdf', 'Skole/Biologi/y.pdf']);
  const summary = (t: ImportTree, mode: 'one' | 'many', name = '') =>
    planSubjects(t, mode, name).groups.map((group) => [group.name, group.files.map((file) => [...file.dirs, file.name].join('/'))]);

  it('mode many: one subject per folder inside, loose files in one named like the root, in Danish order', () => {
    expect(summary(skole, 'many')).toEqual([
      ['Biologi', ['y.pdf']],
      ['Dansk', ['Noter.txt', 'Digte/Digt 10.txt', 'Digte/Digt 2.txt']],
      ['Matematik', ['Regneark.xlsx']],
      ['Skole', ['readme.md']],
      ['Ældre', ['x.pdf']],
    ]);
  });

  it.each<[string, string, string]>([
    ['the name field', '  Dansk A ', 'Dansk A'],
    ['the root name when the field is blank', '   ', 'Skole'],
  ])('mode one is one subject named by %s', (_case, name, expected) => {
    const [group, ...others] = planSubjects(skole, 'one', name).groups;
    expect(others).toEqual([]);
    expect(group.name).toBe(expected);
    expect(group.files).toHaveLength(7);
  });

  it('lists the distinct folder paths of a group in Danish order, numbers by value', () => {
    const t = tree(['A/Digte/10/a.txt', 'A/Digte/2/b.txt', 'A/Digte/2/c.txt', 'A/øvrigt/d.txt', 'A/e.txt']);
    expect(folderPathsOf(planSubjects(t, 'one', '').groups[0])).toEqual(['Digte / 2', 'Digte / 10', 'øvrigt']);
  });

  it('a dropped folder lands as a folder of the subject it is dropped on', () => {
    const dropped = treeInto(tree(['Uge 3/a.txt', 'Uge 3/b/c.txt']), 'Dansk');
    expect(dropped.rootName).toBe('Dansk');
    expect(summary(dropped, 'one')).toEqual([['Dansk', ['Uge 3/a.txt', 'Uge 3/b/c.txt']]]);
    // Two folders at once have no one root: both go into the fallback folder.
    expect(summary(treeInto(tree(['Uge 3/a.txt', 'Uge 4/b.txt']), 'Dansk'), 'one')).toEqual([['Dansk', ['Importeret/Uge 3/a.txt', 'Importeret/Uge 4/b.txt']]]);
  });
});

describe('what the student reads', () => {
  it.each<[string, [number, number, number, number], string]>([
    ['documents and sheets', [4, 3, 0, 0], 'Færdig: 4 dokumenter og 3 ark er lagt ind.'],
    ['nothing new, all there', [0, 0, 0, 5], 'Færdig: 0 filer er lagt ind. 5 filer lå der allerede.'],
    ['all three kinds, one each', [1, 1, 1, 1], 'Færdig: 1 dokument, 1 ark og 1 fil er lagt ind. 1 fil lå der allerede.'],
    ['files only', [0, 0, 12, 0], 'Færdig: 12 filer er lagt ind.'],
    ['a document and no files', [1, 0, 0, 2], 'Færdig: 1 dokument er lagt ind. 2 filer lå der allerede.'],
  ])('%s', (_case, [documents, sheets, files, skipped], text) => {
    expect(resultText({ documents, sheets, files, skipped })).toBe(text);
  });

  it('heads the problems, names the button and the progress', () => {
    expect(problemsHeading(3)).toBe('Kom ikke med eller kræver et kig (3):');
    expect(importButtonText(1)).toBe('Importér 1 fil');
    expect(importButtonText(20)).toBe('Importér 20 filer');
    expect(progressText(3, 20, 'TAVRUN')).toBe('3 af 20 filer · luk ikke TAVRUN imens');
  });
});
