// A new build reaches a page that was kept for offline play: its service worker fetches the
// new files into a cache of its own, takes over once the page has all of its files, drops
// the old cache, and the next visit, even offline, plays the new build. The builds are two
// copies of the web build that differ in their page and in the service worker's cache name.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { buildDir, launch, serve, until } from './support.mjs';

let copy, server, browser, page;

// The files the server serves, without their compressed copies, which would still be the old ones.
function copyBuild(to) {
  const files = fs.readFileSync(path.join(buildDir, 'offline_files.txt'), 'utf8').split('\n').filter(Boolean);
  for (const file of [...files, 'offline_files.txt', 'service_worker.js']) {
    fs.mkdirSync(path.dirname(path.join(to, file)), { recursive: true });
    fs.copyFileSync(path.join(buildDir, file), path.join(to, file));
  }
}

function rebuild(marker) {
  const index = path.join(copy, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', `<meta name="build" content="${marker}">\n<title>`));
  const worker = path.join(copy, 'service_worker.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/var CACHE = 'tarvel2-[0-9a-f]+'/, `var CACHE = 'tarvel2-${marker}'`));
}

before(async () => {
  copy = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvel2-build-'));
  copyBuild(copy);
  server = await serve(copy);
  browser = await launch();
  page = browser.page;
});

after(async () => {
  await browser?.close();
  server?.stop();
  fs.rmSync(copy, { recursive: true, force: true });
});

const caches_ = () => page.evaluate(() => caches.keys());
const build = () => page.evaluate(() => document.querySelector('meta[name=build]')?.content || 'first');
const reportShown = () => until('the start-up report',
  async () => (await page.locator('#text').textContent()).includes('Initialisation des variables'), 20000);

test('a new build takes over from the kept one, and the next visit plays it offline', async () => {
  await page.goto(server.url);
  await reportShown();
  await page.evaluate(() => navigator.serviceWorker.ready);
  const [first] = await caches_();
  assert.match(first, /^tarvel2-[0-9a-f]{16}$/);

  rebuild('00000000000000aa');
  await page.reload();
  await reportShown();
  assert.equal(await build(), 'first', 'the page that found the new build still plays the kept one');
  await until('the new cache alone', async () => (await caches_()).join() === 'tarvel2-00000000000000aa', 20000);

  await browser.context.setOffline(true);
  try {
    await page.reload();
    await reportShown();
    assert.equal(await build(), '00000000000000aa');
  } finally {
    await browser.context.setOffline(false);
  }
});
