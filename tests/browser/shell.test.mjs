// The shell in the browser preview: first start, quick-create of an
// education and a year, switching year across a reload, modal keys and
// focus (Tab kept inside a dialog), shortcuts and addresses, the stored
// theme, and the system's reduced-motion preference.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { createEducation, createYear, describeInBrowser, waitForShell, waitForSwitcher } from './harness.mjs';

const BANNER = 'Browser-forhåndsvisning — data gemmes i browseren. Desktop-appen gemmer i en rigtig SQLite-fil.';

describeInBrowser('first start', (app) => {
  it('shows the frame with the preview banner and an empty context', async () => {
    const page = await app.open();
    assert.equal(await page.getByRole('note').innerText(), BANNER);
    const nav = page.getByRole('navigation', { name: 'Hovedmenu' });
    for (const label of ['Hjem', 'Fag', 'Opgaver', 'Plan', 'Fagordbog', 'Arkiv']) {
      await nav.getByText(label, { exact: true }).waitFor();
    }
    await page.getByRole('link', { name: 'Indstillinger' }).waitFor();
    await waitForSwitcher(page, 'Ingen uddannelse Tilføj din første');
    await page.getByRole('button', { name: 'Tilføj en uddannelse først' }).waitFor();

    await page.getByTitle('Skift uddannelse', { exact: true }).click();
    const popup = page.getByRole('dialog', { name: 'Skift uddannelse' });
    assert.deepEqual(await popup.getByRole('button').allInnerTexts(), ['Tilføj uddannelse', 'Administrér uddannelser']);
    // Nothing stands above the footer, so no line may open the popup.
    const top = await popup.evaluate((element) => {
      const first = element.firstElementChild;
      return { role: first.getAttribute('role'), border: getComputedStyle(first).borderTopWidth };
    });
    assert.deepEqual(top, { role: null, border: '0px' });
  });

  it('serves the Nunito typeface from its own assets', async () => {
    const page = await app.newPage();
    const fontRequests = [];
    page.on('request', (request) => {
      if (/\.woff2?$/.test(request.url())) fontRequests.push(request.url());
    });
    await page.goto(app.url);
    await waitForShell(page);
    const loaded = await page.evaluate(async () => (await document.fonts.load('800 16px Nunito', 'Æblegrød')).length);
    assert.ok(loaded > 0, 'Nunito 800 loaded');
    assert.ok(fontRequests.length > 0 && fontRequests.every((url) => url.startsWith(app.url)), fontRequests.join());
  });
});

describeInBrowser('quick-create and switching', (app) => {
  it('puts a new education and a new year in the context switcher', async () => {
    const page = await app.open();
    await createEducation(page, 'STX');
    await waitForSwitcher(page, 'ST STX Intet skoleår');
    await page.getByText('Uddannelse oprettet — du er nu i den').waitFor();
    await page.getByRole('button', { name: 'Tilføj et skoleår først' }).waitFor();

    await createYear(page, '1.G');
    await waitForSwitcher(page, 'ST STX 1.G');
    await page.getByText('Skoleår oprettet').waitFor();
    await page.getByRole('button', { name: 'Opret dit første fag' }).waitFor();

    await page.getByTitle('Skift uddannelse', { exact: true }).click();
    const popup = page.getByRole('dialog', { name: 'Skift uddannelse' });
    assert.equal(await popup.getByRole('button', { name: '1.G' }).getAttribute('aria-pressed'), 'true');
  });

  it('switches year, and the choice survives a reload', async () => {
    const page = await app.open();
    await createEducation(page, 'Datalogi på KU', '1. semester');
    await createYear(page, '2. semester');
    await waitForSwitcher(page, 'DP Datalogi på KU 2. semester');

    await page.getByTitle('Skift uddannelse', { exact: true }).click();
    await page.getByRole('dialog', { name: 'Skift uddannelse' }).getByRole('button', { name: '1. semester' }).click();
    await page.waitForFunction(() =>
      document.querySelector('.switcher-year')?.textContent === '1. semester',
    );

    await page.reload();
    await waitForShell(page);
    await page.waitForFunction(() => document.querySelector('.switcher-name')?.textContent === 'Datalogi på KU');
    await waitForSwitcher(page, 'DP Datalogi på KU 1. semester');
  });

  it('switches to another education and makes its latest year active', async () => {
    const page = await app.open();
    await createEducation(page, 'Folkeskole', '9. klasse');
    await createEducation(page, 'STX', '1.G');
    await page.getByTitle('Skift uddannelse', { exact: true }).click();
    await page.getByRole('dialog', { name: 'Skift uddannelse' }).getByRole('button', { name: 'Folkeskole' }).click();
    await page.getByText('Skiftet til Folkeskole').waitFor();
    await waitForSwitcher(page, 'FO Folkeskole 9. klasse');
  });
});

describeInBrowser('keys and focus', (app) => {
  it('Escape closes a modal without reaching the page and gives the focus back', async () => {
    const page = await app.open();
    const opener = page.getByRole('complementary').getByRole('button', { name: 'Nyt fag' });
    await opener.click();
    const dialog = page.getByRole('dialog', { name: 'Nyt fag' });
    await dialog.waitFor();
    await page.waitForFunction(() => document.activeElement?.closest('[role="dialog"]') !== null);
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Nyt fag');
  });

  it('keeps Tab and Shift+Tab inside an open dialog, going round its controls', async () => {
    const page = await app.open();
    await page.getByTitle('Skift uddannelse', { exact: true }).click();
    await page.getByRole('dialog', { name: 'Skift uddannelse' }).getByRole('button', { name: 'Tilføj uddannelse' }).click();
    const dialog = page.getByRole('dialog', { name: 'Tilføj uddannelse' });
    await dialog.getByLabel('Navn på uddannelse').waitFor();
    await page.waitForFunction(() => document.activeElement?.closest('[role="dialog"]') !== null);
    const where = () =>
      page.evaluate(() => {
        const active = document.activeElement;
        const inside = active?.closest('[role="dialog"]')?.getAttribute('aria-labelledby');
        const title = inside ? document.getElementById(inside)?.textContent : null;
        const name = active?.getAttribute('aria-label') || active?.labels?.[0]?.firstChild?.textContent?.trim() || active?.textContent?.trim();
        return `${title ?? 'outside'}: ${name || active?.tagName}`;
      });
    for (const key of ['Tab', 'Shift+Tab']) {
      const seen = new Set();
      for (let i = 0; i < 25; i++) {
        await page.keyboard.press(key);
        const at = await where();
        assert.match(at, /^Tilføj uddannelse: /, `${key} press ${i + 1} left the dialog for ${at}`);
        seen.add(at);
      }
      // Round and round: every control that is not disabled was reached.
      assert.deepEqual([...seen].sort(), [
        'Tilføj uddannelse: Annullér',
        'Tilføj uddannelse: Første skoleår',
        'Tilføj uddannelse: Luk',
        'Tilføj uddannelse: Navn på uddannelse *',
      ]);
    }
  });

  it('gives the first field the focus, Enter creates, and the new subject opens the collapsed list', async () => {
    const page = await app.open();
    await createEducation(page, 'STX', '1.G');
    await page.getByRole('button', { name: 'Skjul fag' }).click();
    await page.getByRole('complementary').getByRole('button', { name: 'Nyt fag' }).click();
    const dialog = page.getByRole('dialog', { name: 'Nyt fag' });
    await page.waitForFunction(() => document.activeElement?.getAttribute('placeholder')?.startsWith('Fx Matematik'));
    await page.keyboard.type('Matematik');
    await page.keyboard.press('Enter');
    await dialog.waitFor({ state: 'detached' });
    await page.waitForFunction(() => location.hash.startsWith('#/subjects/'));
    const entry = page.locator('#sidebar-subjects').getByRole('link', { name: 'Matematik' });
    await entry.waitFor();
    assert.match(await entry.getAttribute('class'), /is-active/);
    await page.getByRole('button', { name: 'Skjul fag' }).waitFor();
  });

  it('Enter in the year select of the new-subject dialog creates the subject', async () => {
    const page = await app.open();
    await createEducation(page, 'STX', '1.G');
    await page.getByRole('complementary').getByRole('button', { name: 'Nyt fag' }).click();
    const dialog = page.getByRole('dialog', { name: 'Nyt fag' });
    await dialog.getByLabel('Navn').fill('Kemi');
    await dialog.getByLabel('Skoleår').focus();
    await page.keyboard.press('Enter');
    await dialog.waitFor({ state: 'detached' });
    await page.getByText('Fag oprettet').waitFor();
  });

  it('Ctrl+K toggles the search palette', async () => {
    const page = await app.open();
    const open = () => page.evaluate(() => document.querySelector('.layout')?.hasAttribute('data-search-open'));
    await page.keyboard.press('Control+k');
    assert.equal(await open(), true);
    await page.keyboard.press('Control+Shift+K');
    assert.equal(await open(), false);
  });

  it('Ctrl+Shift+A opens the new-assignment address from any page', async () => {
    const page = await app.open('#/plan');
    await page.keyboard.press('Control+Shift+A');
    await page.waitForFunction(() => location.hash === '#/assignments/new');
  });

  it('collapses the subject list and remembers it across a reload', async () => {
    const page = await app.open();
    await page.getByRole('button', { name: 'Skjul fag' }).click();
    assert.equal(await page.locator('#sidebar-subjects').getAttribute('aria-hidden'), 'true');
    await page.reload();
    await waitForShell(page);
    await page.getByRole('button', { name: 'Vis fag' }).waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem('tavrun.sidebar.subjectsOpen')), '0');
  });
});

describeInBrowser('motion', (app) => {
  // The page's fade and the greeting's wave, as their elements are styled.
  const animations = (page) =>
    page.evaluate(() => ['.page.animate-fade-in', '.animate-wave'].map((selector) => getComputedStyle(document.querySelector(selector)).animationName));

  for (const [preference, expected] of [
    ['no-preference', ['fade-in', 'wave']],
    ['reduce', ['none', 'none']],
  ]) {
    it(`runs the fade and the wave only without a wish for reduced motion (${preference})`, async () => {
      const page = await app.open('', { reducedMotion: preference });
      await page.locator('.animate-wave').waitFor();
      assert.deepEqual(await animations(page), expected);
      // A dialog appears without its pop either.
      await page.getByRole('complementary').getByRole('button', { name: 'Nyt fag' }).click();
      const pop = await page.getByRole('dialog', { name: 'Nyt fag' }).evaluate((card) => getComputedStyle(card).animationName);
      assert.equal(pop, preference === 'reduce' ? 'none' : 'pop-in');
    });
  }
});

describeInBrowser('addresses', (app) => {
  it('shows the home page for an unknown address and for the bare hash', async () => {
    for (const hash of ['#/nowhere', '#']) {
      const page = await app.open(hash);
      await page.getByRole('heading', { level: 1 }).waitFor();
      assert.equal(await page.getByRole('link', { name: 'Hjem' }).getAttribute('aria-current'), hash === '#' ? 'page' : null);
    }
  });

  it('replaces #/notes by #/subjects', async () => {
    const page = await app.open('#/notes');
    await page.waitForFunction(() => location.hash === '#/subjects');
  });
});

describeInBrowser('theme', (app) => {
  const stored = (theme) => `localStorage.setItem('tavrun.theme', ${JSON.stringify(theme)})`;
  const isDark = (page) => page.evaluate(() => document.documentElement.classList.contains('dark'));
  const background = (page) => page.evaluate(() => getComputedStyle(document.body).backgroundColor);

  for (const [theme, system, dark] of [
    [null, 'dark', false],
    ['light', 'dark', false],
    ['dark', 'light', true],
    ['system', 'dark', true],
    ['system', 'light', false],
  ]) {
    it(`stored ${theme} with a ${system} system is ${dark ? 'dark' : 'light'}`, async () => {
      const page = await app.open('', { colorScheme: system, init: theme ? stored(theme) : undefined });
      assert.equal(await isDark(page), dark);
      assert.equal(await background(page), dark ? 'rgb(27, 27, 30)' : 'rgb(255, 249, 242)');
    });
  }

  it('with "system" stored, follows the system scheme while running', async () => {
    const page = await app.open('', { colorScheme: 'light', init: stored('system') });
    assert.equal(await isDark(page), false);
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.waitForFunction(() => document.documentElement.classList.contains('dark'));
  });

  it('a subject tile in a dark document takes the dark tint of its colour', async () => {
    const page = await app.open('', { init: stored('dark') });
    await createEducation(page, 'STX', '1.G');
    await page.getByRole('complementary').getByRole('button', { name: 'Nyt fag' }).click();
    const dialog = page.getByRole('dialog', { name: 'Nyt fag' });
    await dialog.getByLabel('Navn').fill('Kemi');
    await dialog.getByRole('button', { name: 'Koral' }).click();
    await dialog.getByRole('button', { name: 'Opret fag' }).click();
    const tile = page.locator('#sidebar-subjects .sidebar-subject-tile');
    await tile.waitFor();
    const colours = await tile.evaluate((element) => {
      const style = getComputedStyle(element);
      return [style.backgroundColor, style.color];
    });
    assert.deepEqual(colours, ['rgb(88, 46, 34)', 'rgb(255, 184, 160)']);
  });

  it('the loading screen is already dark', async () => {
    // Read the moment the loading mark enters the page: a theme applied only
    // after React has drawn would still leave the document dark later on.
    const darkWhenDrawn = `
      window.__darkWhenDrawn = null;
      const append = Node.prototype.appendChild;
      Node.prototype.appendChild = function (child) {
        if (window.__darkWhenDrawn === null && child instanceof Element && child.classList.contains('app-loading')) {
          window.__darkWhenDrawn = document.documentElement.classList.contains('dark');
        }
        return append.call(this, child);
      };`;
    const page = await app.newPage({ init: `${stored('dark')};${darkWhenDrawn}` });
    await page.goto(app.url);
    await page.waitForFunction(() => document.documentElement.dataset.rendered === 'true');
    assert.equal(await page.evaluate(() => window.__darkWhenDrawn), true);
  });
});
