// Two tabs of the page in one browser share its storage: a score entered in one tab stays
// when a game ends in the other, whether that game enters the table or not, and a tab
// opened afterwards shows every entry, and lists the replays of both tabs' games.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  differingPixels, launch, pcxAsShown, pixel, screenPixels, serve, showsNameDialog, until,
} from './support.mjs';

let server, browser;
const menu = pcxAsShown('menu.pcx');
const playField = pcxAsShown('fond.pcx');
const tablePicture = pcxAsShown('highscor.pcx');

before(async () => {
  server = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

const showsMenu = async (page) => differingPixels(await screenPixels(page), menu.rgb) === 0;
// The table's picture under its ten rows of text, without the name dialog over it.
const showsTable = (screen) => differingPixels(screen, tablePicture.rgb) < 0.15 * 320 * 200 && !showsNameDialog(screen);

async function press(page, ...keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await page.waitForTimeout(30);
  }
}

// A tab of the page, brought to the menu; the intro's pictures are skipped with "x", which
// means nothing to the menu.
async function openTab(page) {
  page.on('pageerror', (error) => console.log('page error:', error.message));
  await page.bringToFront();
  await page.goto(server.url);
  await until('the graphics mode', () => page.evaluate(() => document.body.dataset.mode === 'graphics'), 30000);
  await until('the menu', async () => {
    if (await showsMenu(page)) return true;
    await press(page, 'x');
    return false;
  }, 30000, 400);
}

// The table as the tab shows it from the menu, once all its rows are drawn, and back to the
// menu.
async function tableOf(page) {
  await page.bringToFront();
  await press(page, 'h');
  let last = null;
  const table = await until('the table', async () => {
    const screen = await screenPixels(page);
    const drawn = showsTable(screen) && last && differingPixels(screen, last) === 0;
    last = screen;
    return drawn ? screen : null;
  }, 10000);
  await press(page, 'Tab');
  await until('the menu', () => showsMenu(page), 10000);
  return table;
}

// One game from the menu, its level raised with "+" at the start so that the pieces pile up
// by themselves, played to its end and back to the menu; when its score enters the table,
// the name is typed. True when it did. Tab ends the game-over panel's wait and means
// nothing to the name entry; "+" keys still coming when the game is lost may take the table
// back to the menu. At level 100 a line's points are most often enough for the table; at
// level 20 they seldom are.
async function playGame(page, name, level) {
  await page.bringToFront();
  await press(page, 'n');
  await until('the play field', async () => differingPixels(await screenPixels(page), playField.rgb) < 0.25 * 320 * 200, 10000);
  await page.keyboard.type('+'.repeat(level - 1));
  const started = Date.now();
  let tabSent = false;
  const outcome = await until('the end of the game', async () => {
    const screen = await screenPixels(page);
    if (showsNameDialog(screen)) return 'name';
    if (showsTable(screen)) return 'table';
    if (differingPixels(screen, menu.rgb) === 0) return 'menu';
    if (!tabSent && Date.now() - started > 8000) {
      tabSent = true;
      await press(page, 'Tab');
    }
    return null;
  }, 60000, 500);
  if (outcome === 'name') {
    await page.keyboard.type(name, { delay: 30 });
    await press(page, 'Enter');
  }
  if (outcome !== 'menu') {
    await until('the table', async () => showsTable(await screenPixels(page)), 10000);
    await press(page, 'Tab');
  }
  await until('the menu', () => showsMenu(page), 10000);
  return outcome === 'name';
}

// Row i of the table from its level on: which pixels its text covers, the entry whatever
// its rank (the rows' stripes alternate).
const textColour = tablePicture.colour(0);
function entryRow(screen, i) {
  const text = [];
  for (let y = 75 + 10 * i; y < 85 + 10 * i; ++y)
    for (let x = 100; x < 320; ++x) text.push(pixel(screen, x, y).every((c, k) => c === textColour[k]) ? 1 : 0);
  return text.join('');
}

function entryRows(screen) {
  return Array.from({ length: 10 }, (_, i) => entryRow(screen, i));
}

// A table saved after a game: the one saved before it, with the game's entry put in when its
// score entered, the last entry then falling out. A score that entered the tab's own table
// may still rank below all of what another tab saved meanwhile.
function assertSavedOver(table, before, entered, what) {
  const rows = entryRows(table), beforeRows = entryRows(before);
  const added = rows.filter((row) => !beforeRows.includes(row));
  assert.ok(added.length <= (entered ? 1 : 0), what + ': the entries the game added');
  assert.deepEqual(rows.filter((row) => !added.includes(row)), beforeRows.slice(0, 10 - added.length),
                   what + ': the entries saved before it');
}

test('a score entered in one tab stays through games in another, and a fresh tab shows them all', { timeout: 900000 }, async () => {
  const tabB = browser.page;
  await openTab(tabB);
  const defaultTable = await tableOf(tabB);

  const tabA = await browser.context.newPage();
  await openTab(tabA);
  let entered = false;
  let gamesA = 0;
  for (; !entered; ++gamesA) {
    assert.ok(gamesA < 20, 'twenty games in the first tab without a score for the table');
    entered = await playGame(tabA, 'TabA', 100);
    if (!entered) assert.equal(differingPixels(await tableOf(tabA), defaultTable), 0);
  }
  const tableA = await tableOf(tabA);
  assertSavedOver(tableA, defaultTable, true, "the first tab's entry");
  assert.notEqual(differingPixels(tableA, defaultTable), 0);

  // The other tab still shows the table it read at its start. Its game saves over what the
  // first tab saved; at level 20 it seldom enters the table, and a game that does not enter
  // it must leave it as it is.
  assert.equal(differingPixels(await tableOf(tabB), defaultTable), 0);
  const enteredB = await playGame(tabB, 'TabB', 20);
  const tableB = await tableOf(tabB);
  assertSavedOver(tableB, tableA, enteredB, "the second tab's game");

  const fresh = await browser.context.newPage();
  await openTab(fresh);
  assert.equal(differingPixels(await tableOf(fresh), tableB), 0, 'a fresh tab shows the table both tabs saved');
  assert.equal(await fresh.locator('#replay-list li').count(), gamesA + 1, "the replays of both tabs' games");
});
