// The web build on a phone: a touch screen of 390x844 CSS pixels. The loading screen, the
// manifest, the controls beside the picture in both orientations, the setup screen by taps, a
// game played by taps, its end and a tap that starts the program again, a name typed through
// the system's keyboard, play offline, and the server's files.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  buildDir, differingPixels, keptSetting, launch, pcxAsShown, pieceColumns, pixel, screenPixels, serve, showsNameDialog,
  until,
} from './support.mjs';

let server, browser, page, cdp;
const console_ = [];
const menu = pcxAsShown('menu.pcx');
const playField = pcxAsShown('fond.pcx');
const upright = { width: 390, height: 844 };

before(async () => {
  server = await serve();
  browser = await launch({ viewport: upright, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  page = browser.page;
  page.on('pageerror', (error) => console.log('page error:', error.message));
  page.on('console', (message) => console_.push(message.text()));
  cdp = await browser.context.newCDPSession(page);
});

after(async () => {
  await browser?.close();
  server?.stop();
});

const screenText = () => page.locator('#text').textContent();
const mode = () => page.evaluate(() => document.body.dataset.mode);
const showsMenu = async () => differingPixels(await screenPixels(page), menu.rgb) === 0;
const showsPlayField = async () => differingPixels(await screenPixels(page), playField.rgb) < 0.25 * 320 * 200;

async function reportShown() {
  await until('the start-up report', async () => (await screenText()).includes('Initialisation des variables et des constantes : Ok'), 30000);
}

// A finger on a control (a key's, the keyboard button or the pads button): down, held for ms, up.
const otherControls = { keyboard: '#keyboard', pads: '#touch-pads', setup: '#controls .setup' };
async function hold(key, ms) {
  const box = await page.locator(otherControls[key] || `#controls [data-key="${key}"]`).boundingBox();
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2, id: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.waitForTimeout(ms);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(60);
}

async function tap(key, times = 1) {
  for (let i = 0; i < times; ++i) await hold(key, 40);
}

// A tap on surface pixel (x, y) of the picture.
async function tapPicture(x, y) {
  const box = await page.locator('#screen').boundingBox();
  await page.touchscreen.tap(box.x + (x + 0.5) * box.width / 320, box.y + (y + 0.5) * box.height / 200);
}

// The intro waits for a key at each picture: "p" means nothing to the menu.
async function skipIntro() {
  await until('the graphics mode', async () => (await mode()) === 'graphics', 20000);
  await until('the menu', async () => {
    if (await showsMenu()) return true;
    await tap('pause');
    return false;
  }, 30000, 400);
}

// The falling piece: its column and its cells' colours from the top, the only cells above
// row 11 that are not empty.
function piece(screen) {
  const empty = playField.colour(0);
  const columns = pieceColumns(screen);
  if (columns.length !== 1) return null;
  const [column] = columns;
  const cells = [];
  for (let y = 5; y < 80; y += 10) {
    const colour = pixel(screen, 40 + column * 10 + 5, y);
    if (colour.some((c, i) => c !== empty[i])) cells.push(colour.join());
  }
  return { column, cells };
}

const pieceNow = async () => piece(await screenPixels(page));


function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A slow first visit: the loading screen shows the download, then makes way for the game.
test('the loading screen shows the download, then the start-up report; nothing printed reaches the console', async () => {
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 150, downloadThroughput: 20000, uploadThroughput: 20000 });
  await page.goto(server.url, { waitUntil: 'commit' });
  await until('the loading screen', () => page.locator('#loading').isVisible(), 10000, 50);
  await until('the pictures coming in', () => page.evaluate(() => {
    const bar = document.getElementById('progress');
    return bar.value > 0 && bar.value < bar.max;
  }), 20000, 20);
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await reportShown();
  assert.equal(await page.locator('#loading').isVisible(), false);
  assert.deepEqual(console_.filter((line) => /Initialisation|Co-processor|Chargement/.test(line)), []);
});

test('the manifest names the game and its icons, and Chromium can install the page', async () => {
  const manifest = await page.evaluate(async () => {
    const response = await fetch(document.querySelector('link[rel=manifest]').href);
    return { type: response.headers.get('content-type'), body: await response.json() };
  });
  assert.equal(manifest.type, 'application/manifest+json');
  assert.equal(manifest.body.name, 'Tarvel 2');
  for (const icon of manifest.body.icons) {
    const size = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    }, icon.src);
    assert.equal(size, icon.sizes, icon.src);
  }
  await page.evaluate(() => navigator.serviceWorker.ready);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
});

test('the controls show beside the picture, never over it, upright and across', async () => {
  for (const viewport of [upright, { width: 844, height: 390 }, { width: 1024, height: 768 }]) {
    await page.setViewportSize(viewport);
    await page.waitForTimeout(200);
    const picture = await page.locator('#screen').boundingBox();
    assert.ok(picture.width >= viewport.width * 0.5 || picture.height >= viewport.height * 0.5, JSON.stringify(viewport));
    const boxes = [];
    for (const button of await page.locator('#controls button').all()) {
      const box = await button.boundingBox();
      assert.ok(boxes.every((other) => !overlaps(box, other)), 'controls apart');
      boxes.push(box);
      assert.ok(box.width >= 48 && box.height >= 48, 'a thumb\'s size');
      assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= viewport.width && box.y + box.height <= viewport.height);
      assert.ok(!overlaps(box, picture), `${await button.getAttribute('aria-label')} over the picture at ${JSON.stringify(viewport)}`);
    }
  }
  await page.setViewportSize(upright);
});

test('taps on the controls skip the intro and do nothing in the menu', async () => {
  await skipIntro();
  for (const key of ['left', 'right', 'down', 'pause']) await tap(key);
  await page.waitForTimeout(500);
  assert.ok(await showsMenu(), 'a tap beside the picture is no click in the menu');
});

// The best scores show until a key or a click anywhere: a tap on the pads button is none of
// the game's.
test('the pads button turns the pads on and off, says so and keeps the choice, and a tap on it is no click', async () => {
  const said = () => page.locator('#touch-pads').getAttribute('aria-label');
  // The game keeps the choice at its next sleep.
  const kept = (value) => until(`the pads kept ${value}`, async () => (await keptSetting(page, 'gamepads')) === value, 5000, 50);
  assert.equal(await said(), 'Manettes désactivées');
  assert.equal(await page.locator('#pads').isVisible(), false, 'the touch bar has its own button');
  await page.keyboard.press('h');
  await until('the best scores', async () => !(await showsMenu()), 5000);
  await page.waitForTimeout(300);
  const table = await screenPixels(page);
  await tap('pads');
  assert.equal(await said(), 'Manettes activées');
  await kept('on');
  await tap('pads');
  assert.equal(await said(), 'Manettes désactivées');
  await kept('off');
  await page.waitForTimeout(300);
  assert.equal(differingPixels(await screenPixels(page), table), 0, 'the best scores still show');
  await page.keyboard.press('Space');
  await until('the menu again', showsMenu, 5000);
});

// The pads' line of the setup screen is its text row 8; a tap on it turns them.
test('the ⚙ button opens the setup screen over the menu, a tap on a line changes it, Échap closes it', async () => {
  const padsLine = async () => (await screenText()).split('\n')[8];
  await tap('setup');
  await until('the setup screen', async () => (await mode()) === 'text' &&
    (await screenText()).includes('Tarvel 2 - Configuration'), 5000);
  for (const [words, said] of [['actives', 'Manettes activées'], ['ignorées', 'Manettes désactivées']]) {
    await tapPicture(30 * 4, 8 * 8 + 4);
    await until(`the pads ${words}`, async () => (await padsLine()).includes(words), 5000);
    assert.equal(await page.locator('#touch-pads').getAttribute('aria-label'), said);
  }
  await tap('escape');
  await until('the menu again', showsMenu, 5000);
});

// A tap is a press and a release at once; the menu sees it once it keeps a press that
// came and went between two of its passes.
test('a tap on "Nouvelle partie" starts a game', async () => {
  await tapPicture(100, 88);
  await until('the play field', showsPlayField, 10000);
});

test('taps move and turn the piece, a held arrow repeats, Pause stops the fall, Esc ends the program', async () => {
  if (await showsMenu()) await page.keyboard.press('n');
  const start = await until('the piece', async () => (await showsPlayField()) && (await pieceNow()), 10000);
  assert.equal(start.column, 7);
  // The piece enters the well a fruit at a time: its order is compared once all three show,
  // first of all, while it has the most rows of the well's top still to fall through.
  const whole = async () => {
    const now = await pieceNow();
    return now?.cells.length === 3 ? now : null;
  };
  const before = await until('the whole piece in the well', whole, 5000);
  await tap('turn');
  // Three fruits of one kind look the same in any order.
  if (new Set(before.cells).size > 1) {
    const turned = await until('the piece turned', async () => {
      const now = await whole();
      return now && now.cells.join('|') !== before.cells.join('|') ? now : null;
    }, 5000);
    assert.deepEqual([...turned.cells].sort(), [...before.cells].sort(), 'the same fruit, in another order');
  }

  await tap('left', 2);
  await until('the piece in column 5', async () => (await pieceNow())?.column === 5, 5000);
  await tap('right');
  await until('the piece in column 6', async () => (await pieceNow())?.column === 6, 5000);
  // Held for 700 ms: the first repeat after 250 ms, then about 30 a second, to the wall.
  await hold('right', 700);
  await until('the piece at the right wall', async () => (await pieceNow())?.column === 14, 5000);

  await tap('pause');
  await page.waitForTimeout(300);
  const paused = await screenPixels(page);
  await page.waitForTimeout(2500);
  assert.equal(differingPixels(await screenPixels(page), paused), 0, 'nothing falls while the game is paused');
  await tap('pause');
  await until('the fall going on', async () => differingPixels(await screenPixels(page), paused) > 0, 10000);

  await tap('escape');
  await until('the end of the program', () => page.evaluate(() => document.body.dataset.ended === '0'), 10000);
  assert.equal(await page.locator('#controls').isVisible(), false);
});

test('a tap on the last screen starts the program again from its start', async () => {
  assert.equal(await page.locator('#restart').innerText(), "Touchez l'écran pour relancer le jeu");
  await tapPicture(160, 100);
  await reportShown();
  assert.ok(await page.locator('#controls [data-key="turn"]').isVisible(), 'the touch controls back');
  assert.equal(await page.locator('#restart').isVisible(), false);
});

// The high-score file as the page keeps it in the browser's storage.
async function keptScores() {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('/kept');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const files = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA');
      const all = files.getAll(), keys = files.getAllKeys();
      all.onsuccess = () => keys.onsuccess = () => {
        const at = keys.result.findIndex((key) => key.endsWith('/highscor.dat'));
        resolve(at < 0 ? '' : String.fromCharCode(...all.result[at].contents));
      };
    };
  }));
}

// At level 100 the pieces pile up at once. The name comes as a phone's keyboard gives it:
// text and deletions on the focused field, Enter as the form's submission; a key typed on a
// real keyboard meanwhile reaches the game once.
test('the keyboard button opens the system keyboard and the name typed there goes into the table', { timeout: 600000 }, async () => {
  await page.goto(server.url);
  await reportShown();
  await skipIntro();
  for (let game = 0; ; ++game) {
    assert.ok(game < 20, 'twenty games without a score for the table');
    await page.keyboard.press('n');
    await until('the play field', showsPlayField, 10000);
    await page.keyboard.type('+'.repeat(99));
    const started = Date.now();
    let tabSent = 0;
    // Tab ends the game-over panel's wait and a table without the score, and means
    // nothing to the name entry.
    const outcome = await until('the end of the game', async () => {
      const screen = await screenPixels(page);
      if (showsNameDialog(screen)) return 'name';
      if (differingPixels(screen, menu.rgb) === 0) return 'menu';
      if (Date.now() - started > 8000 + 4000 * tabSent) {
        ++tabSent;
        await page.keyboard.press('Tab');
      }
      return null;
    }, 60000, 500);
    if (outcome === 'menu') continue;
    await tap('keyboard');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
    await page.keyboard.insertText('Wex');
    await page.evaluate(() => document.execCommand('delete'));
    await page.keyboard.press('b');
    await page.evaluate(() => document.getElementById('typing-form').requestSubmit());
    // The table then shows until a key, and is saved after it.
    await until('the table', async () => !showsNameDialog(await screenPixels(page)), 10000);
    await page.keyboard.press('Tab');
    await until('the name kept', async () => (await keptScores()).includes('Web '), 10000);
    break;
  }
});

test('the page plays offline once it has been visited', async () => {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await browser.context.setOffline(true);
  try {
    await page.reload();
    await reportShown();
    await skipIntro();
  } finally {
    await browser.context.setOffline(false);
  }
});

// What the server answers, asked without the browser's own decoding.
function get(name, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(`${server.origin}/${name}`, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('the server sends the game compressed as the browser accepts it, with its type, and nothing else', async () => {
  const wasm = fs.readFileSync(path.join(buildDir, 'game.wasm'));
  const cases = [
    { name: 'game.wasm', accept: 'gzip, deflate, br', encoding: 'br', type: 'application/wasm' },
    { name: 'game.wasm', accept: 'gzip', encoding: 'gzip', type: 'application/wasm' },
    { name: 'game.wasm', accept: 'br;q=0, gzip;q=0.5', encoding: 'gzip', type: 'application/wasm' },
    { name: 'game.wasm', accept: '', encoding: undefined, type: 'application/wasm', body: wasm },
    { name: 'game.js', accept: 'br', encoding: 'br', type: 'text/javascript; charset=utf-8' },
    { name: '', accept: 'gzip', encoding: 'gzip', type: 'text/html; charset=utf-8' },
    { name: 'manifest.webmanifest', accept: '', encoding: undefined, type: 'application/manifest+json' },
    { name: 'icons/tarvel2-512.png', accept: 'br', encoding: undefined, type: 'image/png' },
    { name: 'service_worker.js?v=1', accept: '', encoding: undefined, type: 'text/javascript; charset=utf-8' },
  ];
  for (const c of cases) {
    const response = await get(c.name, { 'Accept-Encoding': c.accept });
    assert.equal(response.status, 200, c.name);
    assert.equal(response.headers['content-encoding'], c.encoding, `${c.name} for "${c.accept}"`);
    assert.equal(response.headers['content-type'], c.type, c.name);
    if (c.body) assert.ok(response.body.equals(c.body));
  }
  for (const name of ['CMakeCache.txt', 'offline_files.txt', 'game.wasm.br', 'CMakeFiles/', '../web/serve.py',
                      'icons/../CMakeCache.txt', 'icons/']) {
    assert.equal((await get(name)).status, 404, name);
  }
});
