// A game pad, scripted: the page's navigator.getGamepads gives what the test holds. The pads
// are off until the 🎮 button turns them on: off, the page neither listens for pads nor reads
// them. On, Start skips the intro, X starts a game from the menu, the pad and the stick move
// the piece (held, they repeat), A turns it, Back ends the program; the page reads the pads
// only while one is connected, and the choice is kept across a reload, as the page's setting.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  differingPixels, keptSetting, launch, pcxAsShown, pieceColumns, screenPixels, serve, until,
} from './support.mjs';

let server, browser, page;
const menu = pcxAsShown('menu.pcx');
const firstPicture = pcxAsShown('korlogo.pcx');

// The standard mapping: 17 buttons, 4 axes. window.pad.set(changes) changes what is held,
// window.pad.plug(connected) plugs the pad in or out; it stays plugged across a reload. As a
// browser does, the scripted one tells the page of a plugged pad by a connection when the page
// starts listening for pads, and once only. window.padReads counts the page's reads of the
// pads, window.padListeners its listeners for them.
function scriptedPad() {
  const state = { connected: sessionStorage.getItem('scripted pad') === 'plugged', told: false,
                  buttons: new Array(17).fill(false), axes: [0, 0, 0, 0] };
  window.padReads = 0;
  window.padListeners = 0;
  navigator.getGamepads = () => {
    ++window.padReads;
    if (!state.connected) return [null, null, null, null];
    return [{
      id: 'scripted pad', index: 0, connected: true, mapping: 'standard', timestamp: performance.now(),
      buttons: state.buttons.map((pressed) => ({ pressed, touched: pressed, value: pressed ? 1 : 0 })),
      axes: state.axes.slice(),
    }, null, null, null];
  };
  const listeners = new Set();
  const add = window.addEventListener, remove = window.removeEventListener;
  window.addEventListener = function(type, listener, options) {
    if (type.startsWith('gamepad')) {
      listeners.add(type + ' ' + listener);
      window.padListeners = listeners.size;
      if (type === 'gamepadconnected' && state.connected && !state.told) {
        state.told = true;
        setTimeout(() => window.dispatchEvent(new Event('gamepadconnected')));
      }
    }
    return add.call(this, type, listener, options);
  };
  window.removeEventListener = function(type, listener, options) {
    if (type.startsWith('gamepad')) {
      listeners.delete(type + ' ' + listener);
      window.padListeners = listeners.size;
    }
    return remove.call(this, type, listener, options);
  };
  window.pad = {
    set: ({ buttons = {}, axes = {} }) => {
      for (const [i, pressed] of Object.entries(buttons)) state.buttons[i] = pressed;
      for (const [i, value] of Object.entries(axes)) state.axes[i] = value;
    },
    plug: (connected) => {
      state.connected = connected;
      state.told = connected && window.padListeners > 0;
      sessionStorage.setItem('scripted pad', connected ? 'plugged' : '');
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
const listeners = () => page.evaluate(() => window.padListeners);
const stored = () => keptSetting(page, 'gamepads');
// The game keeps the choice at its next sleep.
const kept = (value) => until(`the pads kept ${value}`, async () => (await stored()) === value, 5000, 50);
const showsMenu = async () => differingPixels(await screenPixels(page), menu.rgb) === 0;
const screenText = () => page.locator('#text').textContent();
const padsButton = () => page.locator('#pads');

// What the button says of the pads, to the eye (its title) and to a screen reader.
async function padsSaid() {
  const button = padsButton();
  const label = await button.getAttribute('aria-label');
  assert.equal(await button.getAttribute('title'), label);
  return label;
}

async function reportShown() {
  await until('the start-up report', async () => (await screenText()).includes('Initialisation des variables'), 20000);
}

// A button pressed for a few frames, then let go.
async function push(button, ms = 80) {
  await set({ buttons: { [button]: true } });
  await page.waitForTimeout(ms);
  await set({ buttons: { [button]: false } });
  await page.waitForTimeout(80);
}

const column = async () => pieceColumns(await screenPixels(page)).join();

function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

test('the pads are off at first: the page neither listens for nor reads them, and a pad\'s buttons do nothing', async () => {
  await page.goto(server.url);
  await reportShown();
  assert.equal(await padsSaid(), 'Manettes désactivées');
  assert.equal(await stored(), null);
  await plug(true);
  const showsFirstPicture = async () => differingPixels(await screenPixels(page), firstPicture.rgb) === 0;
  await until('the first picture', showsFirstPicture, 20000, 50);
  for (let i = 0; i < 3; ++i) await push(START);
  assert.ok(await showsFirstPicture(), 'Start does not skip the picture');
  assert.equal(await reads(), 0);
  assert.equal(await listeners(), 0);
});

// Under the picture, or beside it in a wide window; the setup button with it.
test('the pads button and the setup button show beside the picture and never over it, at any size of the window', async () => {
  const sizes = [[1280, 960], [1920, 1080], [1500, 900], [1440, 900], [800, 600], [1024, 1366]];
  for (const [width, height] of sizes) {
    const viewport = { width, height };
    await page.setViewportSize(viewport);
    await page.waitForTimeout(200);
    const picture = await page.locator('#screen').boundingBox();
    const buttons = [await padsButton().boundingBox(), await page.locator('#setup').boundingBox()];
    assert.ok(!overlaps(...buttons), `the buttons apart at ${JSON.stringify(viewport)}`);
    for (const button of buttons) {
      assert.ok(!overlaps(button, picture), `over the picture at ${JSON.stringify(viewport)}`);
      assert.ok(button.x >= 0 && button.x + button.width <= width && button.y + button.height <= height, 'in the window');
    }
    assert.ok(picture.height >= (height - 60) * 0.9 || picture.width >= width * 0.9, 'the picture keeps the page');
  }
  await page.setViewportSize({ width: 1280, height: 960 });
});

test('turned on by its button, the pads are kept on; Start skips the intro, X starts a game, the pad, the stick and A play it', async () => {
  await padsButton().click();
  assert.equal(await padsSaid(), 'Manettes activées');
  await kept('on');
  assert.equal(await listeners(), 2);
  await until('the graphics mode', () => page.evaluate(() => document.body.dataset.mode === 'graphics'), 20000);
  await until('the menu', async () => {
    if (await showsMenu()) return true;
    await push(START);
    return false;
  }, 30000, 400);
  // The best scores show until a key or a click anywhere: a click on the button is none of the
  // game's, and the key after it still reaches the game, not the button.
  await page.keyboard.press('h');
  await until('the best scores', async () => !(await showsMenu()), 5000);
  await page.waitForTimeout(300);
  const table = await screenPixels(page);
  await padsButton().click();
  await padsButton().click();
  await page.waitForTimeout(300);
  assert.equal(differingPixels(await screenPixels(page), table), 0, 'the best scores still show');
  await page.keyboard.press('Space');
  await until('the menu again', showsMenu, 5000);
  assert.equal(await padsSaid(), 'Manettes activées');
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

test('turned off, the pads let go at once of what they hold, and the page no longer listens for nor reads them', async () => {
  await set({ buttons: { [LEFT]: false } });
  await plug(true);
  await set({ buttons: { [LEFT]: true } });
  await page.waitForTimeout(100);
  await padsButton().click();
  const stopped = await column();
  const before = await reads();
  await page.waitForTimeout(1000);
  assert.equal(await column(), stopped, 'no more moves once the pads are off');
  assert.equal(await reads(), before);
  assert.equal(await listeners(), 0);
  assert.equal(await padsSaid(), 'Manettes désactivées');
  await kept('off');
  await set({ buttons: { [LEFT]: false } });
});

// The browser tells of a pad once: turned on again, the page finds the one it knew.
test('turned on again, a pad known before plays at once: Back is Esc, it ends the program', async () => {
  await padsButton().click();
  await push(BACK);
  await until('the end of the program', () => page.evaluate(() => document.body.dataset.ended === '0'), 10000);
});

test('the choice survives a reload: a page opened with the pads on listens from the program\'s start', async () => {
  for (const on of [true, false]) {
    await page.reload();
    await reportShown();
    assert.equal(await padsSaid(), on ? 'Manettes activées' : 'Manettes désactivées');
    assert.equal(await listeners(), on ? 2 : 0);
    await padsButton().click();
    await kept(on ? 'off' : 'on');
  }
});

// The equipment word's game port, in the start-up report: a pad the browser tells of as the
// page starts, with the pads on. The page reads no pads at its start unless told of one.
test('the start-up report shows a joystick port only for a pad known with the pads on', async () => {
  const cases = [
    { pads: 'on', plugged: true, port: 1 },
    { pads: 'on', plugged: false, port: 0, reads: 0 },
    { pads: 'off', plugged: true, port: 0, reads: 0 },
  ];
  for (const c of cases) {
    if ((await padsSaid()) !== (c.pads === 'on' ? 'Manettes activées' : 'Manettes désactivées')) await padsButton().click();
    await kept(c.pads);
    await page.evaluate((plugged) => sessionStorage.setItem('scripted pad', plugged ? 'plugged' : ''), c.plugged);
    await page.reload();
    await until('the report of the ports', async () => /Joystick port : \d/.test(await screenText()), 20000);
    assert.match(await screenText(), new RegExp(`Joystick port : ${c.port}`), JSON.stringify(c));
    if (c.reads !== undefined) {
      await page.waitForTimeout(500);
      assert.equal(await reads(), c.reads, JSON.stringify(c));
    }
  }
});
