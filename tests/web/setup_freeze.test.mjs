// The setup screen and a hidden page take no time from the game on the page: a script that
// stays on the setup screen shows the screens the headless runner dumps for the same script
// without the stay, and a player's game goes on at once once they close.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { dataDir, differingPixels, dumpPixels, launch, pcxAsShown, screenPixels, serve, until } from './support.mjs';

// A game 1.3 s in, then every half second for 1.5 s (over a fall step, one a second at the
// first level), then a move.
const toAGame = 'wait 2000\nkey space\nwait 4000\nkey space\nwait 3000\nkey space\nwait 1000\nkey n\nwait 1300\n';
const watched = 'dump after\nwait 500\ndump a1\nwait 500\ndump a2\nwait 500\ndump a3\nkey left\nwait 1200\ndump later\n';
const dumps = ['after', 'a1', 'a2', 'a3', 'later'];
const stay = 'dump before\nkey f10\nwait 1500\nkey down\nwait 1500\nkey up\nwait 500\nkey esc\n';

let server, browser, page, scratch;
const menu = pcxAsShown('menu.pcx');

before(async () => {
  const headless = process.env.TARVEL_HEADLESS;
  if (!headless || !fs.existsSync(headless)) throw new Error('TARVEL_HEADLESS does not name tarvel2-headless');
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvel2-freeze-'));
  fs.cpSync(dataDir(), path.join(scratch, 'data'), { recursive: true });
  fs.writeFileSync(path.join(scratch, 'session.txt'), toAGame + watched + 'key esc\n');
  execFileSync(headless, ['--hundredths', '0', '--equipment', '0x0022', '--limit-ms', '60000', '--out', scratch,
                          'session.txt'], { cwd: scratch, stdio: 'ignore' });
  server = await serve();
  browser = await launch();
  page = browser.page;
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

// A page's picture (a data URL) as the 320x200 surface.
async function surfaceOf(picture) {
  const file = path.join(scratch, 'shown.png');
  fs.writeFileSync(file, Buffer.from(picture.split(',')[1], 'base64'));
  return dumpPixels(page, file);
}

test('a script that stays on the setup screen shows what the same script without the stay does', async () => {
  await page.addInitScript((given) => { window.TarvelScript = { text: given, hundredths: 0, equipment: 0x22 }; },
                           toAGame + stay + watched);
  await page.goto(server.url);
  const shown = await until('the script\'s last dump', () => page.evaluate(() => window.TarvelDumps?.later &&
    window.TarvelDumps), 60000, 500);
  const before = await surfaceOf(shown.before.picture);
  assert.equal(differingPixels(await surfaceOf(shown.after.picture), before), 0, 'the game as it stood');
  for (const name of dumps) {
    const expected = await dumpPixels(page, path.join(scratch, `${name}.png`));
    assert.equal(differingPixels(await surfaceOf(shown[name].picture), expected), 0, name);
  }
});

// Headless Chromium shows every tab: the page is told it is hidden as a browser tells it.
async function setHidden(tab, hidden) {
  await tab.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Each stay lasts 2.5 s; 1.5 s after it the game has gone on by a fall step at least.
test('a player\'s game goes on at once after the setup screen and after a hidden page', async () => {
  const tab = await browser.context.newPage();
  await tab.goto(server.url);
  await until('the menu', async () => {
    if (differingPixels(await screenPixels(tab), menu.rgb) === 0) return true;
    await tab.keyboard.press('x');
    return false;
  }, 40000, 400);
  await tab.keyboard.press('n');
  await tab.waitForTimeout(1500);
  const stays = [
    { how: 'the setup screen', open: () => tab.keyboard.press('F10'), close: () => tab.keyboard.press('Escape') },
    { how: 'a hidden page', open: () => setHidden(tab, true), close: () => setHidden(tab, false) },
  ];
  for (const s of stays) {
    const stood = await screenPixels(tab);
    await s.open();
    await tab.waitForTimeout(2500);
    await s.close();
    await until('the game again', () => tab.evaluate(() => document.body.dataset.mode === 'graphics'), 5000, 50);
    await tab.waitForTimeout(1500);
    assert.notEqual(differingPixels(await screenPixels(tab), stood), 0, `the game stood still after ${s.how}`);
  }
  await tab.close();
});
