// A replay opened while the player's own game is on (dropped on the page, or Enter on the setup
// screen's replays page): the page asks first, and the game stands still meanwhile. "No" leaves
// the game where it was; "yes" leaves it with Esc, keeps it as a replay that tarvel2-headless
// proves as recorded, and watches the replay opened. Outside a game, a replay is watched at once.
// A replay too large for the page, or no replay at all, is refused with a line, and the game
// goes on.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  dataDir, differingPixels, keepFile, keptFile, launch, pcxAsShown, screenPixels, serve, showsNameDialog, until,
} from './support.mjs';

let server, browser, page, scratch, headless;
const menus = { fr: pcxAsShown('menu.pcx'), en: pcxAsShown('en/menu.pcx') };

// A short replay to open: the intro cut short, and a game begun.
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
wait 3000
key left
`;

before(async () => {
  headless = process.env.TARVEL_HEADLESS;
  if (!headless || !fs.existsSync(headless)) throw new Error('TARVEL_HEADLESS does not name tarvel2-headless');
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvel2-open-replay-'));
  fs.cpSync(dataDir(), path.join(scratch, 'data'), { recursive: true });
  server = await serve();
  browser = await launch();
  page = browser.page;
  page.on('pageerror', (error) => console.log('page error:', error.message));
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

const title = () => page.evaluate(() => document.title);
const asking = () => page.locator('#leave-game').isVisible();
const message = () => page.locator('#replay-message').textContent();
const problems = () => page.locator('#problems > div').allTextContents();

async function press(...keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await page.waitForTimeout(150);
  }
}

// The page opened, and the intro cut short to the menu with keys ("x" means nothing there).
async function openToMenu(menu = menus.fr) {
  await page.goto(server.url);
  await until('the graphics mode', () => page.evaluate(() => document.body.dataset.mode === 'graphics'), 20000);
  await until('the menu', async () => {
    if (differingPixels(await screenPixels(page), menu.rgb) === 0) return true;
    await press('x');
    return false;
  }, 30000, 400);
}

// A text made in the page: its start, then a line repeated up to a size in bytes.
const made = ({ text = '', line = '', size = 0 }) =>
  text + line.repeat(Math.max(0, Math.ceil((size - text.length) / line.length)));

// The machine time a replay's last game lasted, in milliseconds.
const lastGameMs = (replay) => replay.slice(replay.lastIndexOf('\nbegin\n')).split('\n')
  .reduce((sum, line) => sum + (/^wait \d+$/.test(line) ? Number(line.slice(5)) : 0), 0);

// Files the page keeps, for its next start; the page has opened its storage once.
async function keep(files) {
  if (!page.url().startsWith(server.origin)) await openToMenu();
  for (const [name, contents] of Object.entries(files)) await keepFile(page, name, contents);
}

// A file dropped on the page, made in it: its text, then as many bytes as asked, zeros or
// random ones other than zero.
function drop(name, { padding = 0, random = false, ...text }) {
  return page.evaluate(([name, text, padding, random, made]) => {
    const bytes = new Uint8Array(padding);
    for (let at = 0; random && at < padding; at += 65536) crypto.getRandomValues(bytes.subarray(at, at + 65536));
    if (random) bytes.forEach((byte, at) => { if (byte === 0) bytes[at] = 1; });
    const carried = new DataTransfer();
    carried.items.add(new File([eval(made)(text), bytes], name));
    document.getElementById('machine')
      .dispatchEvent(new DragEvent('drop', { dataTransfer: carried, bubbles: true, cancelable: true }));
  }, [name, text, padding, random, made.toString()]);
}

// A game begun from the menu, its piece moved a little.
async function startGame() {
  await press('n');
  await page.waitForTimeout(1200);
  await press('ArrowLeft', 'ArrowUp');
}

// Does the picture change within a while: the game runs?
async function runs() {
  const before = await screenPixels(page);
  return until('the game going on', async () => differingPixels(await screenPixels(page), before) > 0, 8000, 300)
    .then(() => true, () => false);
}

test('a replay opened over a game: asked first, "no" keeps the game, "yes" keeps it as a replay and watches', async () => {
  await openToMenu();
  // At the menu, a replay is watched at once, as before.
  assert.equal(await page.evaluate((text) => window.TarvelWatchReplay(text), replay), true);
  await until('the replay watched', async () => (await title()).startsWith('Tarvel 2 - Rediffusion'), 5000, 100);
  assert.equal(await asking(), false);
  await press('Escape');
  await until('the page\'s own program', async () => (await title()) === 'Tarvel 2', 5000, 100);

  const cases = [
    { what: 'Esc quits, dropped, yes by Enter', settings: 'escape = quit\n', open: 'drop', yes: 'Enter' },
    { what: 'Esc to the menu, paused, yes by a click', settings: 'escape = menu\n', open: 'drop', paused: true,
      yes: 'click' },
    { what: 'from the setup screen\'s replays', settings: 'escape = menu\nkeys = mended\n', open: 'setup', yes: 'o' },
  ];
  let kept = 0;
  for (const c of cases) {
    await keep({ 'settings.ini': c.settings });
    await openToMenu();
    kept = await page.locator('#replay-list li').count();
    const started = Date.now();
    await startGame();
    if (c.paused) await press('p');
    const open = async () => {
      if (c.open === 'drop') {
        await drop('other.replay', { text: replay });
      } else {
        await press('F10', 'End', 'ArrowUp', 'Enter');
        await until('the replays\' page', async () => /points/.test(await page.locator('#text').textContent()), 5000);
        await press('Enter');
      }
      await until('the question', asking, 5000, 100);
    };

    // No: the question stood over a game that stood still, which then goes on.
    await open();
    assert.match(await page.locator('#leave-question').textContent(), /Quitter la\s+partie en cours/, c.what);
    // Its keys are its own: P pauses no game, nor ends a pause.
    const asked = await screenPixels(page);
    await page.keyboard.press('p');
    await page.waitForTimeout(2500);
    assert.equal(differingPixels(await screenPixels(page), asked), 0, `${c.what}: the game moved under the question`);
    await page.keyboard.press('Escape');
    assert.equal(await asking(), false, c.what);
    if (c.open === 'setup') await press('Escape', 'Escape');
    if (c.paused) await press('p');
    assert.ok(await runs(), `${c.what}: the game did not go on`);
    assert.equal(await title(), 'Tarvel 2', c.what);
    assert.equal(await page.locator('#replay-list li').count(), kept, `${c.what}: a game left without asking`);

    // Yes: the game left is in the list, and proved as played; the replay opened is watched.
    if (c.paused) await press('p');
    await open();
    if (c.yes === 'click') await page.locator('#leave-yes').click();
    else await page.keyboard.press(c.yes);
    const played = Date.now() - started;
    await until('the replay watched', async () => (await title()).startsWith('Tarvel 2 - Rediffusion'), 10000, 100);
    const link = page.locator('#replay-list li a');
    await until('the game left in the list', async () => (await link.count()) === kept + 1, 10000, 100);
    const file = await link.first().getAttribute('download');
    const left = await keptFile(page, 'replays/' + file);
    assert.match(left, /\nkey esc\n(wait \d+\n)?end score=\d+ level=\d+\n$/, c.what);
    // The game's time left the question's out: it did not run on unseen meanwhile.
    assert.ok(lastGameMs(left) < played - 2000, `${c.what}: ${lastGameMs(left)} ms of game in ${played} ms`);
    fs.writeFileSync(path.join(scratch, file), left, 'latin1');
    const verified = spawnSync(headless, ['--verify', file], { cwd: scratch, encoding: 'utf8' });
    assert.equal(verified.status, 0, `${c.what}: ${verified.stdout}${verified.stderr}`);
    assert.match(verified.stdout, /^game 1: \d+ points at level \d+, as recorded\n$/, c.what);
    await press('Escape');
    await until('the page\'s own program', async () => (await title()) === 'Tarvel 2', 5000, 100);
  }
});

// A game lost into the table is over but not ended: Esc does nothing in the name entry, so the
// replay opened is watched once the name is in, and the game left holds it.
test('a replay opened in the name entry is watched once the name is in', { timeout: 300000 }, async () => {
  // A table of zero scores, which any score but 0 enters: games at level 100 until one scores.
  await keep({ 'settings.ini': null, 'highscor.dat': '\0'.repeat(10 * 20) });
  await openToMenu();
  for (let game = 0; ; ++game) {
    assert.ok(game < 10, 'ten games without a point');
    await press('n');
    await page.waitForTimeout(1000);
    await page.keyboard.type('+'.repeat(99));
    // Tab means nothing in a game nor in the name entry; it ends the game over's wait and the table's.
    const outcome = await until('the end of the game', async () => {
      const screen = await screenPixels(page);
      if (showsNameDialog(screen)) return 'name';
      if (differingPixels(screen, menus.fr.rgb) === 0) return 'menu';
      await press('Tab');
      return null;
    }, 60000, 1000);
    if (outcome === 'name') break;
  }
  await drop('other.replay', { text: replay });
  await until('the question', asking, 5000, 100);
  await press('Enter');
  await page.waitForTimeout(1500);
  assert.equal(await title(), 'Tarvel 2', 'watched before the name was in');
  await page.keyboard.type('Web', { delay: 30 });
  await press('Enter');
  await until('the replay watched', async () => (await title()).startsWith('Tarvel 2 - Rediffusion'), 10000, 100);
  const link = page.locator('#replay-list li a');
  const file = await link.first().getAttribute('download');
  assert.match(file, /_Web\.replay$/);
  const left = await keptFile(page, 'replays/' + file);
  assert.equal(left.match(/^key esc$/gm).length, 1, 'the Esc was given again in the name entry');
  fs.writeFileSync(path.join(scratch, file), left, 'latin1');
  const verified = spawnSync(headless, ['--verify', file], { cwd: scratch, encoding: 'utf8' });
  assert.equal(verified.status, 0, verified.stdout + verified.stderr);
  await press('Escape');
  await until('the page\'s own program', async () => (await title()) === 'Tarvel 2', 5000, 100);
});

// Too large for the page (the format's readers take up to 64 MiB; the page reads up to 8 MiB,
// which its memory holds once read), or no replay: refused with a line, and the game goes on.
test('a replay too large or no replay at all is refused with a line, and the game goes on', async () => {
  await keep({ 'settings.ini': null, 'highscor.dat': null });
  await openToMenu();
  const kept = await page.locator('#replay-list li').count();
  await startGame();
  const header = 'tarvel2-replay 1\nmachine hundredths=0 equipment=0x0022\nscores none\n';
  const mib = 1024 * 1024;
  const cases = [
    { name: '16mib.replay', file: { text: header, line: 'wait 1\nkey x\n', size: 16 * mib },
      said: /^16mib\.replay est trop grand : la page lit des rediffusions de 8 Mio au plus\.$/ },
    { name: '65mib.replay', file: { text: header, padding: 65 * mib }, said: /^65mib\.replay est trop grand/ },
    { name: 'random.bin', file: { padding: 4096, random: true },
      said: /^random\.bin n'est pas une rediffusion de Tarvel 2 : sa première ligne est '/ },
    { name: 'zeros.replay', file: { text: header + 'wait 10\n', padding: 16 },
      said: /^zeros\.replay n'est pas une rediffusion/ },
    { name: 'binary.replay', file: { text: header + '\u0001', padding: 4096, random: true },
      said: /^binary\.replay n'est pas une rediffusion/, problem: /^ce fichier n'est pas une rediffusion : line 4: / },
  ];
  for (const c of cases) {
    await page.evaluate(() => {
      document.getElementById('replay-message').textContent = '';
      document.getElementById('problems').textContent = '';
    });
    await drop(c.name, c.file);
    await until(`${c.name} refused`, async () => (await message()) !== '', 20000, 100);
    assert.match(await message(), c.said, c.name);
    if (c.problem) assert.match((await problems()).join('\n'), c.problem, c.name);
    assert.equal(await asking(), false, c.name);
  }
  // The program refuses one too large, however it comes.
  const large = { text: header, line: 'wait 1\nkey x\n', size: 9 * mib };
  const watched = ([text, made]) => window.TarvelWatchReplay(eval(made)(text));
  assert.equal(await page.evaluate(watched, [large, made.toString()]), false);
  assert.match((await problems()).join('\n'), /^cette rediffusion est trop grande : la page lit des rediffusions de 8 Mio au plus$/m);
  assert.equal(await asking(), false);
  assert.equal(await title(), 'Tarvel 2');
  assert.ok(await runs(), 'the game did not go on');
  assert.equal(await page.locator('#replay-list li').count(), kept, 'the game was left');
});

test('in English, the question and the refusals are in English', async () => {
  await keep({ 'settings.ini': 'language = en\n' });
  await openToMenu(menus.en);
  await startGame();
  await drop('big.replay', { text: 'tarvel2-replay 1\n', padding: 9 * 1024 * 1024 });
  await until('big.replay refused', async () => (await message()) !== '', 5000, 100);
  assert.equal(await message(), 'big.replay is too large: the page reads replays of up to 8 MiB.');
  await drop('notes.txt', { text: 'some notes\n' });
  await until('notes.txt refused', async () => (await message()).startsWith('notes.txt'), 5000, 100);
  assert.equal(await message(), 'notes.txt is not a Tarvel 2 replay: its first line is \'some notes\'.');
  await drop('other.replay', { text: replay });
  await until('the question', asking, 5000, 100);
  assert.equal(await page.locator('#leave-question').textContent(),
               'Leave the game in progress to watch this replay? It is kept among the replays.');
  assert.deepEqual(await page.locator('#leave-game button').allTextContents(), ['Yes', 'No']);
  await page.locator('#leave-no').click();
  assert.equal(await asking(), false);
  assert.ok(await runs(), 'the game did not go on');
});
