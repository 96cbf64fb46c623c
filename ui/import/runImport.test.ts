// @vitest-environment jsdom
// The folder import run against the real database and the memory store.
// Groups: a school zip made here (a Word file written by the docx library,
// a workbook by LibreOffice) imported as many subjects, then again; the order, the
// duplicate rules and the targets; text files as notes; hostile archives and
// files that vanish mid-run.

import { Document, Packer, Paragraph } from 'docx';
import { zipSync } from 'fflate';
import { Blob as NodeBlob, File as NodeFile } from 'node:buffer';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { zipBomb } from '../attachments/testZipBomb';
import { addAttachment, listAttachments } from '../data/attachments';
import { createFolder, listFolders } from '../data/folders';
import { createNote, getNote, listNotes } from '../data/notes';
import { createSubject, listSubjectsForYear } from '../data/subjects';
import { useTestDatabase } from '../data/testing';
import { useMemoryAttachmentStore } from '../data/testAttachments';
import { countRows, makeTree } from '../data/testTree';
import { convertWithLibreOffice } from '../editors/testLibreOffice';
import { planIntoTarget, planSubjects } from './importPlan';
import { fileZipSource, readZipFile } from './importSources';
import { listImportTargets } from './importTargets';
import { resultText } from './importTexts';
import { buildImportTree, type ImportTree } from './importTree';
import { runImport, textToDocument } from './runImport';

const db = useTestDatabase();
const stored = useMemoryAttachmentStore();

beforeEach(() => {
  // jsdom's File cannot hand out its bytes; Node's can.
  vi.stubGlobal('File', NodeFile);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  return () => vi.unstubAllGlobals();
});

const text = (value: string) => new TextEncoder().encode(value);
const MB = 1024 * 1024;

const FODS = `<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
${['Brøker', 'Procent', 'Ligninger']
  .map((name, at) => `<table:table table:name="${name}"><table:table-row><table:table-cell office:value-type="float" office:value="${at + 1}"/></table:table-row></table:table>`)
  .join('\n')}
</office:spreadsheet></office:body></office:document>`;

let docx: Uint8Array;
let xlsx: Uint8Array;
beforeAll(async () => {
  docx = new Uint8Array(await Packer.toBuffer(new Document({ sections: [{ children: [new Paragraph('Min opgave om Blicher')] }] })));
  ({ 'Regneark.xlsx': xlsx } = await convertWithLibreOffice({ 'Regneark.fods': FODS }, 'xlsx'));
}, 240_000);

// An archive name written with a placeholder byte, patched to code page 865's Ø (157) where it is stored.
function withCodePage865(zip: Uint8Array, placeholder: string): Uint8Array {
  const copy = zip.slice();
  const needle = text(placeholder);
  for (let at = 0; at + needle.length <= copy.length; at++) {
    if (needle.every((byte, i) => copy[at + i] === byte)) copy[at + placeholder.indexOf('#')] = 157;
  }
  return copy;
}

function schoolZip(): Uint8Array {
  const zip = zipSync({
    'Skole/Dansk/Noter.txt': text('Første linje\r\n\r\nTredje   linje'),
    'Skole/Dansk/Opgave.docx': docx,
    'Skole/Dansk/link.url': text('[InternetShortcut]\nURL=https://example.org'),
    'Skole/Dansk/~$Opgave.docx': text('lås'),
    'Skole/Dansk/#velser.pdf': text('%PDF-1.4 øvelser'),
    'Skole/Matematik/Regneark.xlsx': xlsx,
    'Skole/Matematik/Stor.pdf': new Uint8Array(60 * MB),
    'Skole/readme.md': text('# Læs mig'),
    '__MACOSX/._x': text('metadata'),
    '.DS_Store': text('finder'),
  });
  return withCodePage865(zip, 'Skole/Dansk/#velser.pdf');
}

const zipTree = (bytes: Uint8Array, name = 'skole.zip') => readZipFile(fileZipSource(new NodeBlob([bytes]) as Blob), name);

const noteTitles = async (subjectId: string) => (await listNotes({ subjectId })).map((note) => `${note.kind}:${note.title}`).sort();

describe('a school folder as a zip, in mode many', () => {
  it('makes the subjects, notes and files, lists what stayed out, and a second run skips everything', async () => {
    const { yearId } = await makeTree('Gymnasium', '1.g', 'Historie');
    const tree = await zipTree(schoolZip());
    expect(tree.rootName).toBe('Skole');
    const plan = planSubjects(tree, 'many', '');
    expect(plan.groups.map((group) => [group.name, group.files.length])).toEqual([
      ['Dansk', 4],
      ['Matematik', 2],
      ['Skole', 1],
    ]);

    const progress: Array<[number, number]> = [];
    const report = await runImport(yearId, plan, (done, total) => progress.push([done, total]));
    expect(resultText(report)).toBe('Færdig: 3 dokumenter, 3 ark og 1 fil er lagt ind.');
    expect(report.problems).toEqual([
      'Dansk/link.url: er kun et link eller en OneNote-fil. Gem den som Word eller PDF først.',
      'Matematik/Stor.pdf: større end 50 MB.',
    ]);
    expect(progress).toEqual([[0, 7], [1, 7], [2, 7], [3, 7], [4, 7], [5, 7], [6, 7], [7, 7]]);

    const subjects = await listSubjectsForYear(yearId);
    // Colours and icons by the count of subjects before each: one (Historie) was there.
    expect(subjects.map((s) => [s.name, s.color, s.icon])).toEqual([
      ['Dansk', 'mint', 'book'],
      ['Historie', 'sky', 'book'],
      ['Matematik', 'butter', 'calc'],
      ['Skole', 'coral', 'globe'],
    ]);
    const [dansk, , matematik, skole] = subjects;
    expect(report.subjectId).toBe(dansk.id);
    expect(await noteTitles(dansk.id)).toEqual(['document:Opgave', 'note:Noter']);
    expect(await noteTitles(matematik.id)).toEqual(['sheet:Regneark – Brøker', 'sheet:Regneark – Ligninger', 'sheet:Regneark – Procent']);
    expect(await noteTitles(skole.id)).toEqual(['note:readme']);

    const notes = await listNotes({ subjectId: dansk.id });
    const noter = await getNote(notes.find((note) => note.title === 'Noter')!.id);
    expect(noter?.content_text).toBe('Første linje\n\nTredje linje');
    const opgave = notes.find((note) => note.title === 'Opgave')!;
    expect((await getNote(opgave.id))?.content_text).toContain('Min opgave om Blicher');
    // The originals of converted files lie on the new notes; the code page 865 name reads Øvelser.
    expect((await listAttachments('note', opgave.id)).map((file) => file.file_name)).toEqual(['Opgave.docx']);
    expect((await listAttachments('subject', dansk.id)).map((file) => [file.file_name, file.mime])).toEqual([['Øvelser.pdf', 'application/pdf']]);
    const firstSheet = (await listNotes({ subjectId: matematik.id })).find((note) => note.title === 'Regneark – Brøker')!;
    expect((await listAttachments('note', firstSheet.id)).map((file) => file.file_name)).toEqual(['Regneark.xlsx']);
    expect(await countRows(db(), 'attachment')).toBe(3);

    const counts = async () => [await countRows(db(), 'subject'), await countRows(db(), 'note'), await countRows(db(), 'attachment'), await countRows(db(), 'folder')];
    const before = await counts();
    const again = await runImport(yearId, planSubjects(await zipTree(schoolZip()), 'many', ''), () => {});
    expect(resultText(again)).toBe('Færdig: 0 filer er lagt ind. 5 filer lå der allerede.');
    expect(again.problems).toHaveLength(2);
    expect(await counts()).toEqual(before);
  }, 60_000);
});

const tree = (files: Array<[path: string, bytes?: Uint8Array | Error]>, root = 'Importeret'): ImportTree =>
  buildImportTree(
    files.map(([path, bytes = text(path)]) => ({
      path,
      size: bytes instanceof Error ? 10 : bytes.length,
      read: async () => {
        if (bytes instanceof Error) throw bytes;
        return new File([bytes as Uint8Array<ArrayBuffer>], path.split('/').pop()!);
      },
    })),
    root,
  );

describe('order, duplicates and targets', () => {
  it('takes a group from Z to A, numbers by value', async () => {
    const { yearId } = await makeTree();
    const report = await runImport(yearId, planSubjects(tree([['Fag/a.url'], ['Fag/Uge 2/b.url'], ['Fag/Uge 10/c.url'], ['Fag/æ.url']]), 'one', ''), () => {});
    expect(report.problems.map((line) => line.split(':')[0])).toEqual(['Fag/æ.url', 'Fag/Uge 10/c.url', 'Fag/Uge 2/b.url', 'Fag/a.url']);
  });

  it('skips by what a place held before the run, compared in lower case, and never reads a skipped file', async () => {
    const { yearId, subjectId } = await makeTree('Gymnasium', '1.g', 'Dansk');
    const week = await createFolder(subjectId, null, 'Uge 1');
    await addAttachment('folder', week, new File([text('pdf')], 'Digt.PDF', { type: 'application/pdf' }));
    await createNote(subjectId, week, 'document', 'opgave');
    await createNote(subjectId, week, 'sheet', 'Budget – Ark1');
    await createNote(subjectId, null, 'note', 'Gammel titel');
    const unread = new Error('a skipped file must not be read');
    const report = await runImport(
      yearId,
      planSubjects(
        tree([
          ['dansk/uge 1/digt.pdf', unread],
          ['dansk/UGE 1/Opgave.docx', unread],
          ['dansk/Uge 1/Budget.xlsx', unread],
          ['dansk/Uge 1/Budget.txt', text('ny')],
          ['dansk/ny.txt', text('a')],
          ['dansk/Ny.md', text('b')],
        ]),
        'one',
        '',
      ),
      () => {},
    );
    expect([report.skipped, report.documents, report.problems]).toEqual([3, 3, []]);
    // The folder was found, not made again; the same run's own notes do not count as there before.
    expect((await listFolders(subjectId)).map((folder) => folder.name)).toEqual(['Uge 1']);
    expect(await noteTitles(subjectId)).toEqual(['document:opgave', 'note:Budget', 'note:Gammel titel', 'note:ny', 'note:Ny', 'sheet:Budget – Ark1'].sort());
  });

  it('lists each subject and its folders depth first, and puts a one-subject plan into the chosen folder', async () => {
    const { yearId, subjectId } = await makeTree('Gymnasium', '1.g', 'Dansk');
    const other = await createSubject(yearId, 'Biologi', 'mint', 'bio');
    const b = await createFolder(subjectId, null, 'Uge 10');
    const a = await createFolder(subjectId, null, 'Uge 2');
    await createFolder(subjectId, b, 'Digte');
    await createFolder(subjectId, a, 'Noveller');
    const targets = await listImportTargets(yearId);
    expect(targets.map((target) => target.label)).toEqual(['Biologi', 'Dansk', 'Dansk / Uge 2', 'Dansk / Uge 2 / Noveller', 'Dansk / Uge 10', 'Dansk / Uge 10 / Digte']);
    expect(targets[0].subjectId).toBe(other);

    const plan = planIntoTarget(tree([['Mappe/Sub/x.txt']]), targets[5]);
    expect(plan.groups.map((group) => [group.name, group.files.map((file) => [...file.dirs, file.name].join('/'))])).toEqual([['Dansk', ['Uge 10/Digte/Sub/x.txt']]]);
    await runImport(yearId, plan, () => {});
    expect((await listFolders(subjectId)).map((folder) => folder.name)).toEqual(['Digte', 'Noveller', 'Sub', 'Uge 2', 'Uge 10']);
  });
});

describe('text files as notes', () => {
  it.each<[string, string, object[]]>([
    ['one line', 'Hej', [{ type: 'paragraph', content: [{ type: 'text', text: 'Hej' }] }]],
    ['an empty line between', 'a\n\nb', [{ type: 'paragraph', content: [{ type: 'text', text: 'a' }] }, { type: 'paragraph' }, { type: 'paragraph', content: [{ type: 'text', text: 'b' }] }]],
    ['nothing', '', [{ type: 'paragraph' }]],
  ])('%s', (_case, input, content) => {
    expect(textToDocument(input)).toEqual({ type: 'doc', content });
  });

  it('reads a Windows-1252 file as such', async () => {
    const { yearId, subjectId } = await makeTree('Gymnasium', '1.g', 'Dansk');
    await runImport(yearId, planSubjects(tree([['Dansk/gammel.txt', new Uint8Array([0x52, 0xf8, 0x64, 0x20, 0x67, 0x72, 0xf8, 0x64])]]), 'one', ''), () => {});
    const [note] = await listNotes({ subjectId });
    expect((await getNote(note.id))?.content_text).toBe('Rød grød');
  });
});

describe('hostile archives and failing files', () => {
  it('stops an entry that declares 1 KB and inflates to 2 GB at the limit, and imports the rest', async () => {
    const { yearId, subjectId } = await makeTree('Gymnasium', '1.g', 'bomb');
    const bomb = zipBomb('bomb/billede.png', 2048, 1024);
    const report = await runImport(yearId, planSubjects(await zipTree(bomb, 'bomb.zip'), 'one', ''), () => {});
    expect(report.problems).toEqual(['bomb/billede.png: større end 50 MB.']);
    expect([report.files, stored.size, await countRows(db(), 'attachment')]).toEqual([0, 0, 0]);
    expect((await listSubjectsForYear(yearId)).map((s) => s.id)).toEqual([subjectId]);
  });

  it('keeps "../" and absolute entry names inside the choice', async () => {
    const { yearId } = await makeTree();
    const zip = zipSync({ '../../etc/passwd': text('x'), '/tmp/abs.txt': text('y'), 'ok/../../fil.txt': text('z') });
    const t = await zipTree(zip, 'Farlig.zip');
    expect([t.rootName, t.entries.map((entry) => [...entry.dirs, entry.name].join('/'))]).toEqual(['Farlig', ['etc/passwd', 'tmp/abs.txt', 'ok/fil.txt']]);
    const report = await runImport(yearId, planSubjects(t, 'one', ''), () => {});
    expect([report.documents, report.files, report.problems]).toEqual([2, 1, []]);
    const [subject] = (await listSubjectsForYear(yearId)).filter((s) => s.name === 'Farlig');
    expect((await listFolders(subject.id)).map((folder) => folder.name)).toEqual(['etc', 'ok', 'tmp']);
  });

  it.each<[string, Uint8Array, string]>([
    ['not a zip', text('PK nothing here'), 'Zip-filen kunne ikke åbnes. Prøv at hente den igen.'],
    ['a zip above 1 GB', new Uint8Array(), 'Zip-filen er over 1 GB. Hent mapperne ned én ad gangen.'],
  ])('refuses %s', async (_case, bytes, message) => {
    const source = _case === 'a zip above 1 GB' ? { size: 1024 * MB + 1, read: async () => new Uint8Array() } : fileZipSource(new NodeBlob([bytes]) as Blob);
    await expect(readZipFile(source, 'x.zip')).rejects.toThrow(message);
  });

  it('reads an archive of more entries than one Office file may hold', async () => {
    const files: Record<string, Uint8Array> = {};
    for (let at = 0; at < 20_001; at++) files[`Mappe/f${at}.txt`] = new Uint8Array();
    expect((await zipTree(zipSync(files))).entries).toHaveLength(20_001);
  });

  it('lists a link of the chosen folder as left out and never reads it', async () => {
    const { yearId } = await makeTree();
    const read = vi.fn(async () => new File([], 'x'));
    const t = buildImportTree([{ path: 'Fag/til-data', size: 0, link: true, read }, { path: 'Fag/.skjult-link', size: 0, link: true, read }], 'Importeret');
    const report = await runImport(yearId, planSubjects(t, 'one', ''), () => {});
    expect(report.problems).toEqual(['Fag/til-data: er en genvej til et andet sted og er ikke taget med.']);
    expect(read).not.toHaveBeenCalled();
  });

  it('lists a file that vanished mid-run and goes on', async () => {
    const { yearId } = await makeTree();
    const gone = Object.assign(new Error('NotReadableError'), { name: 'NotReadableError' });
    const report = await runImport(yearId, planSubjects(tree([['Fag/b.pdf', gone], ['Fag/a.pdf', text('pdf')]]), 'one', ''), () => {});
    expect([report.files, report.problems]).toEqual([1, ['Fag/b.pdf: kunne ikke importeres.']]);
  });
});
