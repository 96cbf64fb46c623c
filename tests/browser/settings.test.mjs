// The settings page in the browser preview: reached from the sidebar, its
// preview form (no data folder button, the preview named), and "Følg
// systemet" switching with the system's scheme while the page is open.
import assert from 'node:assert/strict';
import { it } from 'node:test';
import { describeInBrowser } from './harness.mjs';

describeInBrowser('settings page', (app) => {
  it('opens from the sidebar with the preview form of its cards', async () => {
    const page = await app.open();
    await page.getByRole('link', { name: 'Indstillinger' }).click();
    await page.waitForFunction(() => location.hash === '#/settings');
    await page.getByRole('heading', { name: 'Indstillinger', level: 1 }).waitFor();
    for (const title of ['Dig', 'Udseende', 'Lokale data', 'Backup og gendannelse', 'Om TAVRUN']) {
      await page.getByRole('heading', { name: title, level: 2 }).waitFor();
    }
    await page.getByText('Dine data gemmes udelukkende lokalt og virker uden internet.').waitFor();
    await page.getByText(/Browser-forhåndsvisning · Virker offline/).waitFor();
    assert.equal(await page.getByText('Vis datamappen').count(), 0);
  });

  it('"Følg systemet" follows the system scheme while the page is open', async () => {
    const page = await app.open('#/settings', { colorScheme: 'light' });
    const isDark = () => page.evaluate(() => document.documentElement.classList.contains('dark'));
    await page.getByRole('button', { name: 'Mørkt' }).click();
    assert.equal(await isDark(), true);
    await page.getByRole('button', { name: 'Følg systemet' }).click();
    assert.equal(await isDark(), false);
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.waitForFunction(() => document.documentElement.classList.contains('dark'));
    await page.emulateMedia({ colorScheme: 'light' });
    await page.waitForFunction(() => !document.documentElement.classList.contains('dark'));
  });
});
