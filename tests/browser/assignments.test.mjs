// An assignment from start to hand-in in the browser preview, as a student
// works: the form with its preset place, structure, papers (one too large)
// and due date; the editor page with its structure and papers; a part added
// right after typing, which must not take the typing; the title erased; the
// hand-in; material linked and unlinked; a citation and the reference list.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, it } from 'node:test';
import { describeInBrowser, holds, shownToasts, toastShown, waitUntilEqual } from './harness.mjs';
import { data, startWithSubject } from './seed.mjs';

const folder = mkdtempSync(path.join(tmpdir(), 'tavrun-assignment-'));
after(() => rmSync(folder, { recursive: true, force: true }));
const smallPdf = path.join(folder, 'opgaveformulering.pdf');
writeFileSync(smallPdf, '%PDF-1.4\n%%EOF\n');
const hugeFile = path.join(folder, 'video.mp4');
writeFileSync(hugeFile, '');
truncateSync(hugeFile, 60 * 1024 * 1024);

const text = (page) => page.locator('.ProseMirror');
const saved = (page) => page.locator('.assignment-topbar').getByRole('status').filter({ hasText: 'Gemt lokalt' }).waitFor();

describeInBrowser('an assignment', (app) => {
  it('is started, written, handed in, given material and a citation', async () => {
    const page = await startWithSubject(app, 'Dansk');
    const [dansk] = await data(page, 'listActiveSubjects');

    // The form, opened for Dansk.
    await page.goto(`${app.url}#/assignments/new?subject=${dansk.id}`);
    const selected = (label) => page.getByLabel(label).evaluate((select) => select.selectedOptions[0]?.textContent);
    await page.getByLabel('4. Titel').waitFor();
    assert.deepEqual([await selected('1. Uddannelse'), await selected('2. Skoleår'), await selected('3. Fag')], ['STX', '1.G', 'Dansk']);
    const start = page.getByRole('button', { name: 'Start opgave' });
    await page.getByLabel('4. Titel').fill('   ');
    assert.equal(await start.isDisabled(), true, 'a blank title keeps the button disabled');
    await page.getByLabel('4. Titel').fill('Musikkens historie');
    await page.getByRole('radio', { name: 'Tekst' }).click();
    await page.getByLabel('Startstruktur').selectOption({ label: 'Synopsis' });
    await page.getByTestId('assignment-files').setInputFiles([smallPdf, hugeFile]);
    await toastShown(page, 'Filer over 50 MB kan ikke vedhæftes');
    assert.equal((await shownToasts(page)).filter((shown) => holds(shown, 'Filer over 50 MB kan ikke vedhæftes')).length, 1);
    assert.equal(await page.locator('.waiting-chip').count(), 1);
    await page.getByRole('button', { name: 'Fjern opgaveformulering.pdf' }).waitFor();
    const due = page.getByRole('textbox', { name: 'Afleveringsdato', exact: true });
    await due.fill('20.12.2026');
    await due.press('Tab');
    await start.click();

    // The editor page took the form's place in the history.
    await page.waitForURL(/#\/assignments\/[0-9a-f-]{36}$/);
    const editorUrl = page.url();
    const assignmentId = editorUrl.split('/').pop();
    await page.goBack();
    await page.waitForURL((url) => !url.href.includes('/assignments'));
    await page.goForward();
    await page.waitForURL(editorUrl);
    await waitUntilEqual(
      () => text(page).locator('h2').allInnerTexts(),
      ['Problemformulering', 'Redegørelse', 'Analyse', 'Diskussion', 'Konklusion', 'Litteraturliste'],
      'the structure',
    );
    await page.locator('.attachment-list').getByText('opgaveformulering.pdf').waitFor();
    assert.equal(await page.getByRole('textbox', { name: 'Afleveringsdato', exact: true }).inputValue(), '20.12.2026');

    // Typing, then a new part within 200 ms: the text stays in the main text.
    await text(page).locator('p').first().click();
    await page.keyboard.type('ABC');
    await page.getByRole('button', { name: 'Tilføj', exact: true }).click();
    await page.getByRole('menuitem', { name: 'Nyt ark' }).click();
    await page.getByRole('tab', { name: 'Unavngivet ark' }).waitFor();
    await waitUntilEqual(() => page.getByRole('tab', { name: 'Unavngivet ark' }).getAttribute('aria-selected'), 'true', 'the new part');
    await page.getByRole('tab', { name: 'Tekst' }).click();
    await page.reload();
    await text(page).getByText('ABC').waitFor();
    const { main_note_id: mainId } = await data(page, 'getAssignment', assignmentId);
    const parts = await data(page, 'listAssignmentItems', assignmentId);
    const sheet = parts.find((item) => item.kind === 'sheet');
    assert.match((await data(page, 'getNote', mainId)).content_json, /ABC/);
    assert.doesNotMatch((await data(page, 'getNote', sheet.id)).content_json, /ABC/);

    // An erased title is stored as "Unavngivet opgave"; the input stays empty.
    await page.getByRole('textbox', { name: 'Titel', exact: true }).fill('');
    await saved(page);
    assert.equal(await page.getByRole('textbox', { name: 'Titel', exact: true }).inputValue(), '');
    await page.goto(`${app.url}#/assignments`);
    await page.locator('.assignments-list').getByText('Unavngivet opgave').waitFor();

    // Handed in, it leaves "Aktive" for "Afleverede".
    await page.goto(editorUrl);
    await page.getByRole('button', { name: 'Afleveret', exact: true }).click();
    await toastShown(page, 'Markeret som afleveret');
    await page.getByRole('button', { name: 'Genåbn' }).waitFor();
    await page.goto(`${app.url}#/assignments`);
    await page.getByText('Ingen aktive opgaver').waitFor();
    await page.getByRole('button', { name: 'Afleverede' }).click();
    await page.locator('.assignments-list').getByText('Unavngivet opgave').waitFor();

    // Material: a note of Dansk linked through the dialog, then removed again.
    await data(page, 'createNote', dansk.id, null, 'note', 'Barokkens musik');
    await page.goto(editorUrl);
    await page.getByRole('tab', { name: /^Materiale/ }).click();
    assert.match(page.url(), /\?tab=material$/);
    await page.getByRole('button', { name: 'Tilknyt noter…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Tilknyt materiale' });
    await dialog.getByText('Barokkens musik').waitFor();
    await dialog.getByRole('button', { name: 'Tilknyt' }).click();
    await dialog.getByRole('button', { name: 'Tilknyttet' }).waitFor();
    await page.keyboard.press('Escape');
    const row = page.locator('.material-section').filter({ hasText: 'Materiale fra dine fag' }).locator('.list-row');
    await row.getByText('Barokkens musik').waitFor();
    await row.getByRole('button', { name: 'Handlinger' }).click();
    await page.getByRole('menuitem', { name: 'Fjern fra opgaven' }).click();
    await toastShown(page, 'Fjernet fra opgaven — noten findes stadig i sit fag');
    await page.getByText('Tilknyt noter fra dine fag — eller brug').waitFor();

    // A citation right after a word, then the reference list that names it.
    await data(page, 'createSource', {
      kind: 'book', title: 'Dansk grammatik', authors: 'Hansen, Jens; Larsen, Mette', year: '2020', publisher: 'Eksempelforlaget',
    });
    await page.getByRole('tab', { name: 'Tekst' }).click();
    const firstParagraph = text(page).locator('p').first();
    await firstParagraph.click();
    await page.keyboard.press('End');
    await page.keyboard.type(' ord');
    await page.getByRole('button', { name: /^Kildehenvisning/ }).click();
    const picker = page.getByRole('dialog', { name: 'Indsæt kildehenvisning' });
    await picker.getByRole('option', { name: /Dansk grammatik/ }).click();
    await picker.getByText('Indsættes som').waitFor();
    await picker.getByRole('button', { name: 'Indsæt', exact: true }).click();
    await picker.waitFor({ state: 'detached' });
    await waitUntilEqual(() => firstParagraph.textContent(), 'ABC ord (Hansen & Larsen, 2020) ', 'the paragraph');
    await page.keyboard.press('Control+End');
    await page.getByRole('button', { name: /^Litteraturliste/ }).click();
    await waitUntilEqual(
      () => text(page).locator('.bibliography-entry').allTextContents(),
      ['Hansen, J., & Larsen, M. (2020). Dansk grammatik. Eksempelforlaget.'],
      'the reference list',
    );
    await page.getByRole('tab', { name: 'Kilder' }).click();
    await page.getByTestId('source-card').getByText('Henvist til i teksten').waitFor();
  });
});
