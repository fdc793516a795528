// The page plays a script as the headless runner does and shows the same screens at the same
// machine times: the intro's pictures, the menu, a game after some moves, the pause and the
// credits. The page's canvas is read at each surface pixel's centre. (The start-up report
// differs by design: the page is the PC's one screen, where standard output lands too, while
// the headless runner's standard output is redirected.)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { dataDir, launch, serve, until } from './support.mjs';

const script = `wait 2000
dump logo
wait 4000
dump presents
wait 4000
dump title
key space
wait 1000
dump menu
key n
wait 1500
key left
key left
key up
wait 1200
key right
wait 800
dump game
key p
wait 500
dump paused
key space
wait 700
key esc
`;
const dumps = ['logo', 'presents', 'title', 'menu', 'game', 'paused'];

// A long game, drawn band by band: keys every 150 ms for half a minute at level 3, then the pause.
const moves = ['left', 'right', 'up', 'down', 'left', 'down', 'right', 'down'];
const longGame = `wait 2000
key space
wait 4000
key space
wait 3000
key space
wait 1000
key n
wait 1000
key + +
${Array.from({ length: 200 }, (_, i) => `wait 150\nkey ${moves[(i * 7 + (i >> 3)) % moves.length]}`).join('\n')}
key p
wait 500
dump long
`;

let server, browser, page, scratch;

before(async () => {
  const headless = process.env.TARVEL_HEADLESS;
  if (!headless || !fs.existsSync(headless)) throw new Error('TARVEL_HEADLESS does not name tarvel2-headless');
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvel2-parity-'));
  fs.cpSync(dataDir(), path.join(scratch, 'data'), { recursive: true });
  fs.writeFileSync(path.join(scratch, 'session.txt'), script);
  // The page stays on the paused game; the headless run must end.
  fs.writeFileSync(path.join(scratch, 'long.txt'), longGame + 'key space\nwait 100\nkey esc\n');
  for (const file of ['session.txt', 'long.txt'])
    execFileSync(headless, ['--hundredths', '0', '--equipment', '0x0022', '--limit-ms', '60000', '--out', scratch, file],
                 { cwd: scratch, stdio: 'ignore' });
  server = await serve();
  browser = await launch();
  page = browser.page;
});

after(async () => {
  await browser?.close();
  server?.stop();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

const lines = (text) => text.split('\n').slice(0, 25).map((line) => line.trimEnd());

// How many surface pixels differ between the headless dump and the page's picture, read at
// the centre of each surface pixel's rectangle of the canvas.
function differingPixels(headlessPng, pagePicture) {
  return page.evaluate(async ([png, picture]) => {
    const pixels = async (source) => {
      const image = new Image();
      image.src = source;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return { width: image.width, height: image.height, data: context.getImageData(0, 0, image.width, image.height).data };
    };
    const [dump, shown] = [await pixels(png), await pixels(picture)];
    let count = 0;
    for (let y = 0; y < 200; ++y) {
      const sy = Math.floor((y + 0.5) * shown.height / 200);
      for (let x = 0; x < 320; ++x) {
        const sx = Math.floor((x + 0.5) * shown.width / 320);
        const a = (y * 320 + x) * 4, b = (sy * shown.width + sx) * 4;
        if ([0, 1, 2].some((c) => dump.data[a + c] !== shown.data[b + c])) ++count;
      }
    }
    return count;
  }, ['data:image/png;base64,' + fs.readFileSync(headlessPng).toString('base64'), pagePicture]);
}

async function play(text) {
  await page.addInitScript((given) => { window.TarvelScript = { text: given, hundredths: 0, equipment: 0x22 }; }, text);
  await page.goto(server.url);
}

test('the page shows what the headless runner dumps, at the same machine times', async () => {
  await play(script);
  await until('the end of the script', () => page.evaluate(() => document.body.dataset.ended === '0'), 60000, 500);
  const shown = await page.evaluate(() => window.TarvelDumps || {});
  assert.deepEqual(Object.keys(shown).sort(), [...dumps].sort());
  for (const name of dumps) {
    assert.equal(shown[name].mode, 'graphics', name);
    assert.equal(await differingPixels(path.join(scratch, `${name}.png`), shown[name].picture), 0, name);
  }
  assert.deepEqual(lines(await page.locator('#text').textContent()),
                   lines(fs.readFileSync(path.join(scratch, 'final.txt'), 'utf8')), 'the credits');
});

// The page draws only the rows that changed; after a long game its picture is the surface
// still, and a full redraw (a resize) changes nothing.
test('a long game drawn a band at a time shows the surface, as a full redraw does', async () => {
  await play(longGame);
  const dump = await until('the dump', () => page.evaluate(() => window.TarvelDumps?.long), 90000, 500);
  assert.equal(await differingPixels(path.join(scratch, 'long.png'), dump.picture), 0);
  const banded = await page.evaluate(() => document.getElementById('screen').toDataURL());
  const size = page.viewportSize();
  await page.setViewportSize({ width: size.width - 100, height: size.height - 100 });
  await page.setViewportSize(size);
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => document.getElementById('screen').toDataURL()) === banded, true,
               'the paused game redrawn whole is not the game drawn band by band');
});
