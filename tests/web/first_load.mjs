// Measures a first visit on a slow link (1.6 Mbit/s down, 150 ms of latency, as Chromium
// emulates it): the time from the start of the navigation to the loading screen's first
// paint and to the first frame of the start-up report, from `make serve`'s server (files
// compressed) and from a plain static server (not compressed). A measurement, not a test:
//   node tests/web/first_load.mjs [runs]
import { spawn } from 'node:child_process';
import { buildDir, launch, serve } from './support.mjs';

const runs = Number(process.argv[2] || 3);
const link = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };

async function plainServer() {
  const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0', '--directory', buildDir],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const port = await new Promise((resolve) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = seen.match(/port (\d+)/);
      if (match) resolve(Number(match[1]));
    });
  });
  return { url: `http://127.0.0.1:${port}/index.html`, stop: () => server.kill() };
}

// The moment the text screen first holds text, in the page's own clock.
function watchReport() {
  window.reportShownAt = null;
  new MutationObserver((changes, observer) => {
    if (document.getElementById('text')?.textContent.trim()) {
      window.reportShownAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

async function visit(url) {
  const browser = await launch({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  try {
    const page = browser.page;
    await page.addInitScript(watchReport);
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.emulateNetworkConditions', link);
    let bytes = 0;
    cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
    await page.goto(url, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.reportShownAt !== null, null, { timeout: 60000, polling: 50 });
    const times = await page.evaluate(() => ({
      paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
      report: window.reportShownAt,
    }));
    return { ...times, bytes };
  } finally {
    await browser.close();
  }
}

for (const [name, start] of [['make serve (compressed)', serve], ['plain http.server', plainServer]]) {
  const server = await start();
  try {
    const results = [];
    for (let i = 0; i < runs; ++i) results.push(await visit(server.url));
    const median = (key) => results.map((r) => r[key]).sort((a, b) => a - b)[Math.floor(results.length / 2)];
    console.log(`${name}: loading screen painted at ${Math.round(median('paint'))} ms, start-up report at ` +
                `${Math.round(median('report'))} ms, ${Math.round(median('bytes') / 1024)} KB over the link ` +
                `(median of ${runs}: ${results.map((r) => Math.round(r.report)).join(', ')} ms)`);
  } finally {
    server.stop();
  }
}
