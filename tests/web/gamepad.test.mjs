// A game pad, scripted: the page's navigator.getGamepads gives what the test holds. Start
// skips the intro, X starts a game from the menu, the pad and the stick move the piece
// (held, they repeat), A turns it, Back ends the program; the page reads the pads only
// while one is connected.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  differingPixels, launch, pcxAsShown, pieceColumns, screenPixels, serve, until,
} from './support.mjs';

let server, browser, page;
const menu = pcxAsShown('menu.pcx');

// The standard mapping: 17 buttons, 4 axes. window.pad.set(changes) changes what is held,
// window.pad.plug(connected) plugs the pad in or out.
function scriptedPad() {
  const state = { connected: false, buttons: new Array(17).fill(false), axes: [0, 0, 0, 0] };
  window.padReads = 0;
  navigator.getGamepads = () => {
    ++window.padReads;
    if (!state.connected) return [null, null, null, null];
    return [{
      id: 'scripted pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(),
      buttons: state.buttons.map((pressed) => ({ pressed, touched: pressed, value: pressed ? 1 : 0 })),
      axes: state.axes.slice(),
    }, null, null, null];
  };
  window.pad = {
    set: ({ buttons = {}, axes = {} }) => {
      for (const [i, pressed] of Object.entries(buttons)) state.buttons[i] = pressed;
      for (const [i, value] of Object.entries(axes)) state.axes[i] = value;
    },
    plug: (connected) => {
      state.connected = connected;
      window.dispatchEvent(new Event(connected ? 'gamepadconnected' : 'gamepaddisconnected'));
    },
  };
}

before(async () => {
  server = await serve();
  browser = await launch();
  page = browser.page;
  page.on('pageerror', (error) => console.log('page error:', error.message));
  await page.addInitScript(scriptedPad);
});

after(async () => {
  await browser?.close();
  server?.stop();
});

const A = 0, B = 1, X = 2, BACK = 8, START = 9, LEFT = 14, RIGHT = 15;
const set = (changes) => page.evaluate((c) => window.pad.set(c), changes);
const plug = (connected) => page.evaluate((c) => window.pad.plug(c), connected);
const reads = () => page.evaluate(() => window.padReads);
const showsMenu = async () => differingPixels(await screenPixels(page), menu.rgb) === 0;

// A button pressed for a few frames, then let go.
async function push(button, ms = 80) {
  await set({ buttons: { [button]: true } });
  await page.waitForTimeout(ms);
  await set({ buttons: { [button]: false } });
  await page.waitForTimeout(80);
}

const column = async () => pieceColumns(await screenPixels(page)).join();

test('without a pad the page does not read the pads', async () => {
  await page.goto(server.url);
  await until('the start-up report', async () => (await page.locator('#text').textContent()).includes('Initialisation des variables'), 20000);
  const before = await reads();
  await page.waitForTimeout(1000);
  assert.equal(await reads(), before);
});

test('a pad plugged in: Start skips the intro, X starts a game, the pad, the stick and A play it', async () => {
  await plug(true);
  await until('the graphics mode', () => page.evaluate(() => document.body.dataset.mode === 'graphics'), 20000);
  await until('the menu', async () => {
    if (await showsMenu()) return true;
    await push(START);
    return false;
  }, 30000, 400);
  await push(X);
  await until('the piece in column 7', async () => (await column()) === '7', 10000);
  await push(LEFT);
  await push(LEFT);
  await until('the piece in column 5', async () => (await column()) === '5', 5000);
  // The stick held to the right repeats the move to the wall.
  await set({ axes: { 0: 0.9 } });
  await page.waitForTimeout(700);
  await set({ axes: { 0: 0 } });
  await until('the piece at the right wall', async () => (await column()) === '14', 5000);
  await push(RIGHT);
  const shown = await screenPixels(page);
  await push(A);
  await until('the piece turned', async () => differingPixels(await screenPixels(page), shown) > 0, 5000);
  assert.equal(await column(), '14');
  await push(B);
});

test('a pad unplugged while it holds a key lets go of it, and the page stops reading the pads', async () => {
  await set({ buttons: { [LEFT]: true } });
  await page.waitForTimeout(100);
  await plug(false);
  const stopped = await column();
  await page.waitForTimeout(1000);
  assert.equal(await column(), stopped, 'no more moves once the pad is gone');
  const before = await reads();
  await page.waitForTimeout(500);
  assert.equal(await reads(), before);
});

test('Back is Esc: it ends the program', async () => {
  await set({ buttons: { [LEFT]: false } });
  await plug(true);
  await push(BACK);
  await until('the end of the program', () => page.evaluate(() => document.body.dataset.ended === '0'), 10000);
});
