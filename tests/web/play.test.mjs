// Plays the web build in the system's Chromium as a player would: the start-up report, the
// intro skipped with keys, the menu by keys and mouse, a game moved with the arrows, a score
// entered into the table, Esc and the credits, a key there that starts the program again,
// and the table again after a reload.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  differingPixels, launch, pcxAsShown, pieceColumns, screenPixels, serve, showsNameDialog, until,
} from './support.mjs';

let server, browser, page;
const menu = pcxAsShown('menu.pcx');
const playField = pcxAsShown('fond.pcx');
let defaultTable, enteredTable;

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

const screenText = () => page.locator('#text').textContent();
const pointer = () => page.locator('#screen').evaluate((canvas) => getComputedStyle(canvas).cursor);
const mode = () => page.evaluate(() => document.body.dataset.mode);

async function press(...keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await page.waitForTimeout(30);
  }
}

async function open() {
  await page.goto(server.url);
  await until('the start-up report', async () => (await screenText()).includes('Initialisation des variables et des constantes : Ok'), 20000);
}

// The intro pictures are skipped with a key each ("x" means nothing to the menu).
async function skipIntro() {
  await until('the graphics mode', async () => (await mode()) === 'graphics', 20000);
  await until('the menu', async () => {
    if (differingPixels(await screenPixels(page), menu.rgb) === 0) return true;
    await press('x');
    return false;
  }, 30000, 400);
}

// A press of a mouse button over surface pixel (x, y), held as long as a player holds it.
// The pointer comes to rest first: the menu reads x, y and the buttons one after another,
// so a press that arrives with the move can meet the x from before it.
async function click(x, y, button) {
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.move(box.x + (x + 0.5) * box.width / 320, box.y + (y + 0.5) * box.height / 200);
  await page.waitForTimeout(100);
  await page.mouse.down({ button });
  await page.waitForTimeout(100);
  await page.mouse.up({ button });
  await page.waitForTimeout(300);
}

async function showTable() {
  await press('h');
  return until('the table', async () => {
    const screen = await screenPixels(page);
    return differingPixels(screen, menu.rgb) > 1000 ? screen : null;
  }, 10000);
}


test('the start-up report is shown on the text screen, then the intro, skipped with keys, leads to the menu', async () => {
  await open();
  const report = await screenText();
  assert.match(report, /┌ Co-processor detected/);
  assert.match(report, /┌ 80x25 color textmode detected/);
  await until('the graphics mode', async () => (await mode()) === 'graphics', 20000);
  assert.equal(await pointer(), 'none', 'the mouse driver starts with its pointer hidden');
  await skipIntro();
});

test('the canvas shows the menu picture exactly, through its palette, at 4:3, with the pointer, and no touch controls', async () => {
  const box = await page.locator('#screen').boundingBox();
  assert.equal(await page.locator('#controls').isVisible(), false);
  assert.equal(box.width / box.height, 4 / 3);
  assert.equal(differingPixels(await screenPixels(page), menu.rgb), 0);
  assert.notEqual(await pointer(), 'none');
});

test('the high-score table opens from the menu and the right mouse button goes back', async () => {
  defaultTable = await showTable();
  await click(160, 100, 'right');
  await until('the menu', async () => differingPixels(await screenPixels(page), menu.rgb) === 0, 10000);
});

test('"n" starts a game and the arrows move the falling piece', async () => {
  await press('n');
  const start = await until('the play field', async () => {
    const screen = await screenPixels(page);
    return differingPixels(screen, playField.rgb) < 0.25 * 320 * 200 && pieceColumns(screen).length === 1 ? screen : null;
  }, 10000);
  assert.deepEqual(pieceColumns(start), [7]);
  await press('ArrowLeft', 'ArrowLeft');
  await until('the piece in column 5', async () => pieceColumns(await screenPixels(page)).join() === '5', 5000);
  await press('ArrowRight', 'ArrowRight', 'ArrowRight');
  await until('the piece in column 8', async () => pieceColumns(await screenPixels(page)).join() === '8', 5000);
});

// At level 100 the pieces pile up in the middle at once; a game that scores enough asks
// for a name. Tab ends the ten-second wait of the game-over panel and means nothing to the
// name entry. "+" keys still coming when a game is lost go on to the screens after it,
// so whatever the game showed, the table is then opened from the menu: when it is not
// the old one any more, the score is in.
test('a lost game with a score that belongs in the table takes a name', { timeout: 600000 }, async () => {
  for (let game = 0; !enteredTable; ++game) {
    assert.ok(game < 20, 'twenty games without a score for the table');
    await press('n');
    await until('the play field', async () => differingPixels(await screenPixels(page), playField.rgb) < 0.25 * 320 * 200, 10000);
    await page.keyboard.type('+'.repeat(99));
    const started = Date.now();
    let tabSent = false;
    const outcome = await until('the end of the game', async () => {
      const screen = await screenPixels(page);
      if (showsNameDialog(screen)) return 'name';
      if (differingPixels(screen, defaultTable) === 0) return 'old table';
      if (differingPixels(screen, menu.rgb) === 0) return 'menu';
      if (!tabSent && Date.now() - started > 8000) {
        tabSent = true;
        await press('Tab');
      }
      return null;
    }, 60000, 500);
    if (outcome === 'name') {
      await page.keyboard.type('Web', { delay: 30 });
      await press('Enter');
    }
    if (outcome !== 'menu') {
      await until('the table', async () => !showsNameDialog(await screenPixels(page)), 10000);
      await press('Tab');
    }
    await until('the menu', async () => differingPixels(await screenPixels(page), menu.rgb) === 0, 10000);
    const table = await showTable();
    if (differingPixels(table, defaultTable) > 0) enteredTable = table;
    await press('Tab');
    await until('the menu', async () => differingPixels(await screenPixels(page), menu.rgb) === 0, 10000);
  }
});

// The driver's x is two units per pixel column and the menu cuts it to 9 bits: a click at
// column 300 lands left of the entries, as one at column 60 does; at column 100 it reaches them.
test('a left click on "Nouvelle partie" starts a game; Esc in it ends the program with the credits', async () => {
  await click(300, 88, 'left');
  await click(60, 88, 'left');
  await click(100, 88, 'right');
  assert.equal(differingPixels(await screenPixels(page), menu.rgb), 0, 'only a left click on an entry acts');
  // An instant click, the button down and up at once, as a touchpad's tap: the driver keeps it.
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.click(box.x + 100.5 * box.width / 320, box.y + 88.5 * box.height / 200);
  await until('the play field', async () => differingPixels(await screenPixels(page), playField.rgb) < 0.25 * 320 * 200, 10000);
  await press('Escape');
  await until('the end of the program', () => page.evaluate(() => document.body.dataset.ended === '0'), 10000);
  assert.equal(await mode(), 'text');
  assert.match(await screenText(), /TARVEL 2 Version ßeta 0\.92 \(04\/07\/98\)/);
});

// The page never ends on a dead screen: as a PC restarted, the program starts again from its
// start, and the scores kept stay.
test('a key on the last screen starts the program again from its start, with the table kept', async () => {
  assert.equal(await page.locator('#restart').innerText(), 'Une touche ou un clic relance le jeu');
  await press('x');
  await until('the start-up report', async () => (await screenText()).includes('Initialisation des variables et des constantes : Ok'), 20000);
  assert.equal(await page.evaluate(() => document.body.dataset.ended), undefined);
  assert.equal(await page.locator('#restart').isVisible(), false);
  await skipIntro();
  assert.equal(differingPixels(await showTable(), enteredTable), 0);
});

test('the table survives a reload of the page', async () => {
  await open();
  await skipIntro();
  assert.equal(differingPixels(await showTable(), enteredTable), 0);
});
