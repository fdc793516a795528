// A replay watched in the page (window.TarvelWatchReplay, which calls web_watch_replay): the
// program starts again on the replay's machine, runs at once to its game, then at the speed
// that + and - set and the page's title tells, and ends on the replay's last picture, the one
// the headless runner dumps; Home watches it again, Esc leaves it for the page's own program.
// The player's own keys and settings are the watcher's meanwhile; a text that is no replay is
// refused.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { dataDir, differingPixels, dumpPixels, keptSetting, launch, screenPixels, serve, until } from './support.mjs';

// A session as the window writes it: the intro cut short, a game with moves and a drop, left
// paused, so that the program waits on the pause when the replay has been given.
const replay = `tarvel2-replay 1
machine hundredths=3 equipment=0x0022
scores none
set escape=quit
set keys=1998
wait 2000
key space
wait 1000
key space
wait 1000
key space
wait 1000
key n
wait 1
begin
wait 1500
key left
wait 100
key left
wait 100
key up
wait 400
${Array.from({ length: 16 }, () => 'key down\nwait 60').join('\n')}
wait 1500
key p
`;

let server, browser, page, scratch;

before(async () => {
  const headless = process.env.TARVEL_HEADLESS;
  if (!headless || !fs.existsSync(headless)) throw new Error('TARVEL_HEADLESS does not name tarvel2-headless');
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvel2-watch-'));
  fs.cpSync(dataDir(), path.join(scratch, 'data'), { recursive: true });
  fs.writeFileSync(path.join(scratch, 'game.replay'), replay);
  // The runner stops where the program waits for a key that never comes, and dumps the screen.
  try {
    execFileSync(headless, ['--out', scratch, 'game.replay'], { cwd: scratch, stdio: 'ignore' });
  } catch (error) {
    if (error.status !== 125) throw error;
  }
  server = await serve();
  browser = await launch();
  page = browser.page;
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

const title = () => page.evaluate(() => document.title);
const titled = (words, timeoutMs = 20000) =>
  until(`the title '${words}'`, async () => (await title()) === words, timeoutMs, 100);

test('a replay watched in the page: its speeds, its end on the headless last picture, Home and Esc', async () => {
  await page.goto(server.url);
  await page.waitForTimeout(1500);
  const padsBefore = await keptSetting(page, 'gamepads');

  assert.equal(await page.evaluate(() => window.TarvelWatchReplay('wait 100\nkey n\n')), false, 'a script');
  assert.match(await page.locator('#problems').textContent(), /pas une rediffusion/);
  assert.equal(await title(), 'Tarvel 2');

  assert.equal(await page.evaluate((text) => window.TarvelWatchReplay(text), replay), true);
  // At once to the game, which then plays in real time.
  await titled('Tarvel 2 - Rediffusion x1', 5000);
  await page.keyboard.press('+');
  await page.keyboard.press('+');
  await titled('Tarvel 2 - Rediffusion x4', 2000);
  await page.keyboard.press('-');
  await titled('Tarvel 2 - Rediffusion x2', 2000);
  await page.keyboard.press('+');
  await page.keyboard.press('+');
  await titled('Tarvel 2 - Rediffusion x8', 2000);

  await titled('Tarvel 2 - Rediffusion (fin)');
  await page.waitForTimeout(300);
  const expected = await dumpPixels(page, path.join(scratch, 'final.png'));
  assert.equal(differingPixels(await screenPixels(page), expected), 0, 'the end is not the replay\'s last picture');
  // The end stays on its picture; the player's keys reach no game.
  await page.keyboard.press('Space');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('p');
  await page.waitForTimeout(500);
  assert.equal(await title(), 'Tarvel 2 - Rediffusion (fin)');
  assert.equal(differingPixels(await screenPixels(page), expected), 0, 'the end did not stay');

  // Home: the replay again, from its start, at the speed chosen; Space pauses it.
  await page.keyboard.press('Home');
  await titled('Tarvel 2 - Rediffusion x8', 5000);
  await page.keyboard.press('Space');
  await titled('Tarvel 2 - Rediffusion (pause)', 2000);

  // Esc: the page's own program again, from its start.
  await page.keyboard.press('Escape');
  await titled('Tarvel 2', 5000);
  assert.equal(await page.evaluate(() => document.body.dataset.replay), undefined);
  assert.equal(await keptSetting(page, 'gamepads'), padsBefore, 'watching changed a kept setting');
});
