// The intro as the page shows it, left to play by itself: the start-up report, then each
// picture exactly as the game draws it, in order, then the menu.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { differingPixels, launch, pcxAsShown, screenPixels, serve } from './support.mjs';

let server, browser, page;

before(async () => {
  server = await serve();
  browser = await launch();
  page = browser.page;
});

after(async () => {
  await browser?.close();
  server?.stop();
});

test('the intro shows the report, the logo, "présente", the title and the menu, each in turn', async () => {
  const screens = ['korlogo.pcx', 'present.pcx', 'tarvel2.pcx', 'menu.pcx'].map((file) => [file, pcxAsShown(file).rgb]);
  const seen = [];
  await page.goto(server.url);
  const deadline = Date.now() + 40000;
  while (seen.at(-1) !== 'menu.pcx' && Date.now() < deadline) {
    const mode = await page.evaluate(() => document.body.dataset.mode);
    let now = mode === 'text' ? 'text' : null;
    if (mode === 'graphics') {
      const shown = await screenPixels(page);
      now = screens.find(([, rgb]) => differingPixels(shown, rgb) === 0)?.[0] ?? null;
    }
    if (now && now !== seen.at(-1)) seen.push(now);
    await page.waitForTimeout(100);
  }
  assert.deepEqual(seen, ['text', 'korlogo.pcx', 'present.pcx', 'tarvel2.pcx', 'menu.pcx']);
});
