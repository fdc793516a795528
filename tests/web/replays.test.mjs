// The page keeps a replay of every game the player plays in it: a short game played by keys
// is in the browser's storage afterwards and in the page's list, whose link downloads it;
// tarvel2-headless proves it as recorded, and dumps at the pause the picture that the page
// showed then. A file opened that is not a replay is refused on the page; one that is goes to
// the program to be watched. Replays the storage cannot take are said once and lost.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  dataDir, differingPixels, dumpPixels, keepFile, keptFile, launch, pcxAsShown, screenPixels, serve, until,
} from './support.mjs';

let server, browser, page, scratch, headless;
const menu = pcxAsShown('menu.pcx');

before(async () => {
  headless = process.env.TARVEL_HEADLESS;
  if (!headless || !fs.existsSync(headless)) throw new Error('TARVEL_HEADLESS does not name tarvel2-headless');
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvel2-replays-'));
  fs.cpSync(dataDir(), path.join(scratch, 'data'), { recursive: true });
  server = await serve();
  browser = await launch({ acceptDownloads: true });
  page = browser.page;
  page.on('pageerror', (error) => console.log('page error:', error.message));
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

async function press(...keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await page.waitForTimeout(150);
  }
}

// The page opened, and the intro cut short to the menu with keys ("x" means nothing there).
async function openToMenu() {
  await page.goto(server.url);
  await until('the start-up report', async () =>
    (await page.locator('#text').textContent()).includes('Initialisation des variables'), 20000);
  await until('the graphics mode', () => page.evaluate(() => document.body.dataset.mode === 'graphics'), 20000);
  await until('the menu', async () => {
    if (differingPixels(await screenPixels(page), menu.rgb) === 0) return true;
    await press('x');
    return false;
  }, 30000, 400);
}

// The replay played by the headless runner with a dump half a second after its pause: the
// pause's picture stands still until the game goes on, which is a second later or more.
function pauseDump(replay) {
  const lines = replay.split('\n');
  const at = lines.indexOf('key p');
  assert.ok(at > 0, 'the replay has the pause key');
  const wait = /^wait (\d+)$/.exec(lines[at + 1]);
  assert.ok(wait && Number(wait[1]) > 1000, 'the pause lasts: ' + lines[at + 1]);
  lines.splice(at + 1, 1, 'wait 500', 'dump paused', `wait ${Number(wait[1]) - 500}`);
  fs.writeFileSync(path.join(scratch, 'dumped.replay'), lines.join('\n'));
  execFileSync(headless, ['--limit-ms', '120000', '--out', scratch, 'dumped.replay'], { cwd: scratch, stdio: 'ignore' });
  return path.join(scratch, 'paused.png');
}

test('a game played by keys is kept, listed, downloaded, proved as recorded and dumped as the page showed it', async () => {
  await openToMenu();
  assert.equal(await page.locator('#replay-list li').count(), 0, 'a new browser keeps no replays');

  await press('n');
  await page.waitForTimeout(1500);
  await press('ArrowLeft', 'ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', 'ArrowDown');
  await page.waitForTimeout(800);
  await press('p');
  await page.waitForTimeout(1000);
  const paused = await screenPixels(page);
  await page.waitForTimeout(1000);
  await press(' ');
  // The list, opened while the game goes on, stays once the program has ended.
  await page.locator('#replays-button').click();
  await page.waitForTimeout(700);
  await press('Escape');
  await until('the end of the program', () => page.evaluate(() => document.body.dataset.ended === '0'), 20000);

  const link = page.locator('#replay-list li a');
  await until('the game in the list', async () => (await link.count()) === 1, 20000);
  const file = await link.getAttribute('download');
  assert.match(file, /^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_0\.replay$/);
  // The page speaks French by default, and writes its dates as the setup screen does.
  assert.match(await link.textContent(), /^\d\d\/\d\d\/\d{4} \d\d:\d\d:\d\d — 0 points$/);

  const [download] = await Promise.all([page.waitForEvent('download'), link.click()]);
  assert.equal(download.suggestedFilename(), file);
  const replay = fs.readFileSync(await download.path(), 'latin1');
  assert.equal(replay, await keptFile(page, 'replays/' + file), 'the download is the replay the storage keeps');
  assert.match(replay, /^tarvel2-replay 1\nmachine hundredths=\d+ equipment=0x0022\nscores none\n/);

  fs.writeFileSync(path.join(scratch, file), replay, 'latin1');
  const verified = spawnSync(headless, ['--verify', file], { cwd: scratch, encoding: 'utf8' });
  assert.equal(verified.status, 0, verified.stdout + verified.stderr);
  assert.match(verified.stdout, /^game 1: 0 points at level \d+, as recorded\n$/);

  assert.equal(differingPixels(await dumpPixels(page, pauseDump(replay)), paused), 0, 'the pause as the page showed it');

  // The setup screen lists it too, and Enter there watches it.
  await press('x');
  await until('the program again', () => page.evaluate(() => document.body.dataset.ended === undefined), 10000);
  await page.waitForTimeout(1500);
  await press('F10');
  await press('End', 'ArrowUp', 'Enter');
  await until('the replays\' page', async () => /Rediffusions[\s\S]*points/.test(await page.locator('#text').textContent()), 5000);
  await press('Enter');
  await until('the replay watched', async () => (await page.evaluate(() => document.title)).startsWith('Tarvel 2 - Rediffusion'), 10000);
  await press('Escape');
});

// Whatever is opened, by the picker or dropped on the page: what is not a replay is said on the
// page and goes no further; a replay goes to the program whole.
test('a file that is not a replay is refused on the page; a replay is handed to the program', async () => {
  await page.evaluate(() => {
    window.watched = [];
    Module._web_watch_replay = (text) => {
      let end = text;
      while (Module.HEAPU8[end]) ++end;
      window.watched.push(new TextDecoder().decode(Module.HEAPU8.subarray(text, end)));
      return 1;
    };
  });
  const replay = 'tarvel2-replay 1\nmachine hundredths=0 equipment=0x0022\nscores none\nwait 100\n';
  const message = page.locator('#replay-message');
  // A dropped file is made in the page, padded with as many zero bytes as asked.
  const drop = (name, contents, padding = 0) => page.evaluate(([name, contents, padding]) => {
    const carried = new DataTransfer();
    carried.items.add(new File([contents, new Uint8Array(padding)], name));
    document.getElementById('machine').dispatchEvent(new DragEvent('drop', { dataTransfer: carried, bubbles: true, cancelable: true }));
  }, [name, contents, padding]);
  const pick = (name, contents) => page.locator('#replay-file').setInputFiles({ name, mimeType: 'text/plain', buffer: Buffer.from(contents) });

  // What is no replay is said with its first line, escaped and cut.
  const notReplay = (line) => (name) => `${name} n'est pas une rediffusion de Tarvel 2 : sa première ligne est '${line}'.`;
  const cases = [
    { how: 'picked', open: pick, name: 'notes.txt', contents: 'tarvel2-replays 1\n', said: notReplay('tarvel2-replays 1') },
    { how: 'dropped', open: drop, name: 'x.replay', contents: 'wait 100\ntarvel2-replay 1\n', said: notReplay('wait 100') },
    { how: 'picked', open: pick, name: 'empty.replay', contents: '',
      said: (name) => `${name} n'est pas une rediffusion de Tarvel 2 : il est vide.` },
    { how: 'dropped', open: drop, name: 'picture.png', contents: '\x89PNG\r\n', said: notReplay('\\xc2\\x89PNG') },
    { how: 'dropped', open: drop, name: 'terminal.replay', contents: '\x1b]0;owned\x07' + 'x'.repeat(70) + '\n',
      said: notReplay('\\x1b]0;owned\\x07' + 'x'.repeat(44) + '...') },
    { how: 'dropped', open: drop, name: 'huge.replay', contents: replay, padding: 64 * 1024 * 1024 + 1 - replay.length,
      said: (name) => `${name} est trop grand : la page lit des rediffusions de 8 Mio au plus.` },
  ];
  for (const c of cases) {
    await page.evaluate(() => { document.getElementById('replay-message').textContent = ''; });
    await c.open(c.name, c.contents, c.padding);
    await until(`${c.name} ${c.how} refused`, async () => (await message.textContent()) !== '', 5000, 100);
    assert.equal(await message.textContent(), c.said(c.name), c.how);
  }
  assert.deepEqual(await page.evaluate(() => window.watched), []);

  await pick('a.replay', replay);
  await until('the picked replay watched', () => page.evaluate(() => window.watched.length === 1), 5000, 100);
  await drop('b.replay', replay.replace(/\n/g, '\r\n'));
  await until('the dropped replay watched', () => page.evaluate(() => window.watched.length === 2), 5000, 100);
  assert.deepEqual(await page.evaluate(() => window.watched), [replay, replay.replace(/\n/g, '\r\n')]);
  assert.equal(await message.textContent(), '');
});

// Storage where the replays' directory should be holds a file: each game's replay is lost, said
// once for them all, and the games and the program go on.
test('replays that cannot be kept are said once and lost, and nothing else is', async () => {
  await browser.close();
  browser = await launch();
  page = browser.page;
  await openToMenu();
  await keepFile(page, 'replays', 'a file where the replays go');
  await keepFile(page, 'settings.ini', 'escape = menu\n');
  await openToMenu();
  for (let game = 0; game < 2; ++game) {
    await press('n');
    await page.waitForTimeout(1000);
    await press('Escape');
    await until('the menu again', async () => differingPixels(await screenPixels(page), menu.rgb) === 0, 10000);
  }
  const problems = await page.locator('#problems div').allTextContents();
  assert.equal(problems.length, 1, problems.join('\n'));
  assert.match(problems[0], /^the replay of the game cannot be written \(.+\): the replays of this session are lost$/);
  assert.equal(await keptFile(page, 'replays'), 'a file where the replays go');
  assert.equal(await page.locator('#replay-list li').count(), 0);
  assert.equal(await page.evaluate(() => document.body.dataset.ended), undefined, 'the program goes on');
});
