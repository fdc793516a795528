// The page's settings: the setup screen that F10 or the ⚙ button opens over a game, a hidden
// page that freezes the game, and the settings kept in the browser's storage: across a
// reload, damaged, changed in two tabs, and the pads' choice kept before the page had settings.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  differingPixels, keepFile, keptFile, keptSetting, launch, pcxAsShown, pieceColumns, screenPixels, serve, until,
} from './support.mjs';

let server, browser, page;
const menu = pcxAsShown('menu.pcx');
const playField = pcxAsShown('fond.pcx');

before(async () => {
  server = await serve();
  browser = await launch();
  page = browser.page;
  page.on('pageerror', (error) => console.log('page error:', error.message));
});

after(async () => {
  await browser?.close();
  server?.stop();
});

const screenText = (tab = page) => tab.locator('#text').textContent();
const mode = (tab = page) => tab.evaluate(() => document.body.dataset.mode);
const padsSaid = () => page.locator('#pads').getAttribute('aria-label');
const problems = () => page.locator('#problems > div').allTextContents();

async function press(...keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await page.waitForTimeout(30);
  }
}

async function reportShown(tab = page) {
  await until('the start-up report', async () => (await screenText(tab)).includes('Initialisation des variables'), 20000);
}

// The intro's pictures are skipped with "x", which means nothing to the menu.
async function skipIntro() {
  await until('the graphics mode', async () => (await mode()) === 'graphics', 20000);
  await until('the menu', async () => {
    if (differingPixels(await screenPixels(page), menu.rgb) === 0) return true;
    await press('x');
    return false;
  }, 30000, 400);
}

// The setup screen's lines: a setting a row from the fifth, in the order of the settings.
const row = { escape: 4, keys: 5, language: 6, pause_when_away: 7, gamepads: 8 };
const showsSetup = async (tab = page) =>
  (await mode(tab)) === 'text' && (await screenText(tab)).includes('Tarvel 2 - Configuration');
const setupLine = async (name, tab = page) => (await screenText(tab)).split('\n')[row[name]];

async function openSetup(tab = page) {
  await tab.keyboard.press('F10');
  await until('the setup screen', () => showsSetup(tab), 5000);
}

// A click on a cell of the text screen.
async function clickCell(column, line, tab = page) {
  const box = await tab.locator('#screen').boundingBox();
  await tab.mouse.click(box.x + (column + 0.5) * box.width / 80, box.y + (line + 0.5) * box.height / 25);
}

// The page started again over this settings text (or none) in the browser's storage, which the
// page has opened once.
async function startWith(text) {
  if (page.url() !== server.url) {
    await page.goto(server.url);
    await reportShown();
  }
  await keepFile(page, 'settings.ini', text);
  await page.reload();
  await reportShown();
}

// The game keeps a setting the player changed at its next sleep.
const kept = (name, value, tab = page) =>
  until(`${name} kept as ${value}`, async () => (await keptSetting(tab, name)) === value, 5000, 50);

// The game paused right at its start: its picture stands still until a key.
test('F10 and the ⚙ button open the setup screen over a game, a click on a line changes it, Esc closes it on the game as it was', async () => {
  await page.goto(server.url);
  await reportShown();
  await skipIntro();
  await press('n');
  await until('the piece in column 7', async () => pieceColumns(await screenPixels(page)).join() === '7', 10000);
  await press('p');
  await page.waitForTimeout(300);
  const paused = await screenPixels(page);
  await page.evaluate(() => window.addEventListener('keydown', (event) => {
    if (event.key === 'F10') window.f10Prevented = event.defaultPrevented;
  }));
  const openers = [
    { how: 'F10', open: () => page.keyboard.press('F10'), pads: 'on' },
    { how: 'the ⚙ button', open: () => page.locator('#setup').click(), pads: 'off' },
  ];
  for (const opener of openers) {
    await opener.open();
    await until(`the setup screen from ${opener.how}`, showsSetup, 5000);
    await clickCell(30, row.gamepads);
    const on = opener.pads === 'on';
    await until('the pads line changed', async () => (await setupLine('gamepads')).includes(on ? 'actives' : 'ignorées'), 5000);
    assert.equal(await padsSaid(), on ? 'Manettes activées' : 'Manettes désactivées', 'the page follows the setting');
    await kept('gamepads', opener.pads);
    await press('Escape');
    await until('the game again', async () => (await mode()) === 'graphics', 5000);
    await page.waitForTimeout(300);
    assert.equal(differingPixels(await screenPixels(page), paused), 0, `the game as it was, after ${opener.how}`);
  }
  assert.equal(await page.evaluate(() => window.f10Prevented), true, 'F10 is the game\'s, not the browser\'s');
});

// Headless Chromium shows every tab, whatever is in front of it: the page is told it is hidden
// as a browser tells it, by its visibility state and a visibilitychange event.
async function setHidden(hidden) {
  await page.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Keys typed meanwhile wake the page: the game, frozen, leaves them for later.
test('hidden, the page freezes the game: nothing falls and keys wait; shown again, the game goes on at once', async () => {
  await press('p');
  await until('the fall going on', async () => differingPixels(await screenPixels(page), playField.rgb) > 0 &&
    pieceColumns(await screenPixels(page)).join() === '7', 5000);
  await setHidden(true);
  await page.waitForTimeout(300);
  const hidden = await screenPixels(page);
  for (let i = 0; i < 5; ++i) {
    await press('ArrowLeft');
    await page.waitForTimeout(300);
  }
  assert.equal(differingPixels(await screenPixels(page), hidden), 0, 'nothing moves while the page is hidden');
  await setHidden(false);
  await until('the piece moved by the keys', async () => pieceColumns(await screenPixels(page)).join() === '2', 5000);
  const moved = await screenPixels(page);
  await until('the fall going on', async () => differingPixels(await screenPixels(page), moved) > 0, 5000);
});

// The text of a settings file as a damaged one may be, over a page that had other settings:
// what can be taken is, the rest keeps the page's defaults (Esc ends the program, the keys as
// in 1998, the pads off), and one message tells of it all.
test('the kept settings are read at the start; a damaged text gives the defaults for what cannot be taken, and one message', async () => {
  const cases = [
    { what: 'bytes that are no text', text: Array.from({ length: 256 }, (_, i) => String.fromCharCode(i)).join(''),
      told: /^the settings kept by the browser could not all be taken \(line 1: not a line NAME = VALUE\): those keep their defaults$/,
      escape: 'quitte le jeu', keys: 'comme en 1998' },
    { what: 'bad lines among good ones',
      text: '# mine\nescape = menu\ngamepads = maybe\nthis is no setting\nkeys = mended\nsomething_newer = 3\n',
      told: /\(line 3: gamepads takes off or on, not 'maybe', and 1 more\)/, escape: 'revient au menu', keys: 'corrigées' },
  ];
  for (const c of cases) {
    await startWith(c.text);
    const told = await problems();
    assert.equal(told.length, 1, `${c.what}: ${JSON.stringify(told)}`);
    assert.match(told[0], c.told, c.what);
    assert.equal(await padsSaid(), 'Manettes désactivées', c.what);
    await openSetup();
    assert.match(await setupLine('escape'), new RegExp(c.escape), c.what);
    assert.match(await setupLine('keys'), new RegExp(c.keys), c.what);
    assert.match(await setupLine('gamepads'), /ignorées/, c.what);
    await press('Escape');
    await until('the setup screen closed', async () => !(await showsSetup()), 5000);
  }
  // A setting changed then is written in place of its bad line; every other line stays.
  await page.locator('#pads').click();
  await until('the text kept', async () => (await keptSetting(page, 'gamepads')) === 'on', 5000, 50);
  assert.equal(await keptFile(page, 'settings.ini'),
               '# mine\nescape = menu\ngamepads = on\nthis is no setting\nkeys = mended\nsomething_newer = 3\n');
  await page.reload();
  await reportShown();
  assert.equal(await padsSaid(), 'Manettes activées', 'the choice kept across a reload');
  assert.deepEqual(await problems(), [
    'the settings kept by the browser could not all be taken (line 4: not a line NAME = VALUE): those keep their defaults',
  ], 'the line that is no setting is still there');
});

// Each tab re-reads the kept text when it keeps a setting, under the lock the scores' saves
// take: a tab that read the settings before another changed them does not write them back.
test('two tabs keep each other\'s settings', async () => {
  await startWith(null);
  const other = await browser.context.newPage();
  await other.goto(server.url);
  await reportShown(other);
  await page.bringToFront();
  await page.locator('#pads').click();
  await kept('gamepads', 'on');
  await other.bringToFront();
  await openSetup(other);
  await clickCell(30, row.escape, other);
  await kept('escape', 'menu', other);
  assert.equal(await keptSetting(other, 'gamepads'), 'on', 'the first tab\'s pads stay');
  await other.close();
  await page.bringToFront();
});

// The choice was kept in the browser's local storage before the page had settings.
test('a page whose pads were turned on before it had settings starts with them on, once', async () => {
  const cases = [
    { old: 'on', text: null, said: 'Manettes activées', kept: 'on' },
    { old: 'on', text: 'gamepads = off\n', said: 'Manettes désactivées', kept: 'off' },
    { old: 'off', text: null, said: 'Manettes désactivées', kept: null },
  ];
  for (const c of cases) {
    await startWith(c.text);
    await page.evaluate((old) => localStorage.setItem('tarvel2.gamepads', old), c.old);
    await page.reload();
    await reportShown();
    assert.equal(await padsSaid(), c.said, JSON.stringify(c));
    assert.equal(await keptSetting(page, 'gamepads'), c.kept, JSON.stringify(c));
    assert.equal(await page.evaluate(() => localStorage.getItem('tarvel2.gamepads')), null, 'the old choice taken once');
  }
});
