// What the browser test needs around the page: the server, the browser, the pictures the
// game should show, and the screen as the player sees it.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = process.env.TARVEL_WEB_BUILD || path.join(root, 'build-web');

// The pictures the build packed: the data directory its configuration names.
export function dataDir() {
  const cache = fs.readFileSync(path.join(buildDir, 'CMakeCache.txt'), 'utf8');
  const match = cache.match(/^TARVEL_DATA_DIR:PATH=(.*)$/m);
  return match ? match[1] : path.join(root, 'data');
}

// Serves the build (or a copy of it) as `make serve` does, on the loopback address, on a
// port the system picks.
export async function serve(directory = buildDir) {
  const server = spawn('python3', ['-u', path.join(root, 'web/serve.py'), '--bind', '127.0.0.1', '--port', '0', directory],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('the web server did not start: ' + seen)), 10000);
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = seen.match(/port (\d+)/);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    server.on('exit', (code) => reject(new Error('the web server ended with ' + code + ': ' + seen)));
  });
  server.stderr.resume();
  return { url: `http://127.0.0.1:${port}/index.html`, origin: `http://127.0.0.1:${port}`, stop: () => server.kill() };
}

export function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

// The system's Chromium, headless, in a profile of its own that lives as long as the test;
// options (a phone's viewport and touch screen) go to its context.
export async function launch(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvel2-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    viewport: { width: 1280, height: 960 },
    deviceScaleFactor: 1,
    ...options,
  });
  return {
    context,
    page: context.pages()[0] || (await context.newPage()),
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A 256-colour PCX as the game shows it: each pixel's colour through the file's palette,
// cut to the VGA's 6 bits and back to 8 (c * 255 / 63, rounded). RGB, row by row.
export function pcxAsShown(file) {
  const bytes = fs.readFileSync(path.join(dataDir(), file));
  const width = bytes.readUInt16LE(8) - bytes.readUInt16LE(4) + 1;
  const height = bytes.readUInt16LE(10) - bytes.readUInt16LE(6) + 1;
  const bytesPerLine = bytes.readUInt16LE(66);
  const palette = bytes.subarray(bytes.length - 768);
  const line = new Uint8Array(bytesPerLine);
  const rgb = new Uint8Array(width * height * 3);
  let at = 128;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < bytesPerLine;) {
      let count = 1, value = bytes[at++];
      if ((value & 0xc0) === 0xc0) {
        count = value & 0x3f;
        value = bytes[at++];
      }
      while (count-- > 0 && x < bytesPerLine) line[x++] = value;
    }
    for (let x = 0; x < width; ++x)
      for (let c = 0; c < 3; ++c) rgb[(y * width + x) * 3 + c] = shownComponent(palette[line[x] * 3 + c]);
  }
  return { width, height, rgb, colour: (index) => [0, 1, 2].map((c) => shownComponent(palette[index * 3 + c])) };
}

function shownComponent(eightBits) {
  return Math.floor(((eightBits >> 2) * 255 + 31) / 63);
}

// A PNG as the 320x200 surface, decoded by the page: the colour at the centre of each surface
// pixel's rectangle, RGB, row by row.
async function surfaceOfPng(page, png) {
  const base64 = await page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const all = context.getImageData(0, 0, image.width, image.height).data;
    const rgb = new Uint8Array(320 * 200 * 3);
    for (let y = 0; y < 200; ++y) {
      const sy = Math.floor((y + 0.5) * image.height / 200);
      for (let x = 0; x < 320; ++x) {
        const sx = Math.floor((x + 0.5) * image.width / 320);
        for (let c = 0; c < 3; ++c) rgb[(y * 320 + x) * 3 + c] = all[(sy * image.width + sx) * 4 + c];
      }
    }
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return btoa(text);
  }, png.toString('base64'));
  return new Uint8Array(Buffer.from(base64, 'base64'));
}

// The 320x200 surface as the screenshot of the canvas shows it.
export async function screenPixels(page) {
  return surfaceOfPng(page, await page.locator('#screen').screenshot());
}

// The surface of a headless dump, NAME.png.
export function dumpPixels(page, file) {
  return surfaceOfPng(page, fs.readFileSync(file));
}

export function pixel(rgb, x, y) {
  return Array.from(rgb.subarray((y * 320 + x) * 3, (y * 320 + x) * 3 + 3));
}

// The columns of the well's top eight rows that are not empty: the falling piece's, at the
// start of its fall.
export function pieceColumns(screen) {
  const empty = pcxAsShown('fond.pcx').colour(0);
  const columns = new Set();
  for (let y = 0; y < 80; ++y)
    for (let x = 40; x < 190; ++x)
      if (pixel(screen, x, y).some((c, i) => c !== empty[i])) columns.add(Math.floor((x - 40) / 10));
  return [...columns];
}

// Is the name dialog over the table of best scores?
export function showsNameDialog(screen) {
  const table = pcxAsShown('highscor.pcx');
  const box = table.colour(11), frame = table.colour(15);
  return [[84, 135], [255, 73]].every(([x, y]) => pixel(screen, x, y).every((c, i) => c === box[i])) &&
         pixel(screen, 80, 100).every((c, i) => c === frame[i]);
}

// How many of the surface's pixels differ between two screens.
export function differingPixels(a, b) {
  let count = 0;
  for (let i = 0; i < 320 * 200; ++i)
    if (a[i * 3] !== b[i * 3] || a[i * 3 + 1] !== b[i * 3 + 1] || a[i * 3 + 2] !== b[i * 3 + 2]) ++count;
  return count;
}

export async function until(what, condition, timeoutMs, stepMs = 250) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((resolve) => setTimeout(resolve, stepMs));
  }
}

// A file of the game's directory as the browser keeps it for the page (in IndexedDB, where
// the page's storage writes it), one character a byte; null when there is none.
export function keptFile(page, name) {
  return page.evaluate((name) => new Promise((resolve, reject) => {
    const opening = indexedDB.open('/kept');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve(null);
        return;
      }
      const read = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/kept/' + name);
      read.onerror = () => reject(read.error);
      read.onsuccess = () => {
        db.close();
        resolve(read.result ? Array.from(read.result.contents, (byte) => String.fromCharCode(byte)).join('') : null);
      };
    };
  }), name);
}

// Puts a file into the browser's storage as the page keeps it (contents one character a
// byte), or takes it out (null), for the page's next start; the page has opened its storage.
export function keepFile(page, name, contents) {
  return page.evaluate(([name, contents]) => new Promise((resolve, reject) => {
    const opening = indexedDB.open('/kept');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const db = opening.result;
      const writing = db.transaction('FILE_DATA', 'readwrite');
      const files = writing.objectStore('FILE_DATA');
      if (contents === null) files.delete('/kept/' + name);
      else files.put({ timestamp: new Date(), mode: 0o100644, contents: Uint8Array.from(contents, (c) => c.charCodeAt(0)) },
                     '/kept/' + name);
      writing.onerror = () => reject(writing.error);
      writing.oncomplete = () => {
        db.close();
        resolve();
      };
    };
  }), [name, contents]);
}

// The value that the kept settings give a setting (their last line that sets it); null when
// none does.
export async function keptSetting(page, name) {
  const text = (await keptFile(page, 'settings.ini')) || '';
  let value = null;
  for (const line of text.split('\n')) {
    const match = line.match(/^\s*([^=#]*?)\s*=\s*(.*?)\s*$/);
    if (match && match[1] === name) value = match[2];
  }
  return value;
}
