// The page tells a browser that asks for no French, once and in both languages, where English is
// chosen; the game still starts in French. A French browser is not told.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { keepFile, launch, serve, until } from './support.mjs';

let server;

before(async () => {
  server = await serve();
});

after(() => {
  server?.stop();
});

async function noteShown(page) {
  return page.evaluate(() => {
    const note = document.getElementById('language-note');
    return note.hidden ? null : note.textContent.replace(/\s+/g, ' ').trim();
  });
}

test('an English browser is told once, beside the picture, and the game starts in French', async () => {
  const browser = await launch({ locale: 'en-GB' });
  try {
    const page = browser.page;
    await page.goto(server.url);
    assert.equal(await noteShown(page), "Press F10 (or ⚙) for English — F10 (ou ⚙) pour l'anglais");
    const report = () => page.evaluate(() => document.getElementById('text').textContent.includes('Initialisation'));
    await until('the start-up report in French', report, 20000);
    const box = await page.locator('#language-note').boundingBox();
    const picture = await page.locator('#screen').boundingBox();
    assert.ok(box.y >= picture.y + picture.height || box.x + box.width <= picture.x, 'the note covers the picture');
    await page.reload();
    assert.equal(await noteShown(page), null);
  } finally {
    await browser.close();
  }
});

test('a browser that asks for French among its languages is not told', async () => {
  for (const languages of [['fr-FR'], ['en-US', 'fr']]) {
    const browser = await launch({ locale: languages[0] });
    try {
      const page = browser.page;
      await page.addInitScript((asked) => Object.defineProperty(navigator, 'languages', { get: () => asked }), languages);
      await page.goto(server.url);
      assert.equal(await noteShown(page), null, languages.join(','));
    } finally {
      await browser.close();
    }
  }
});

// Under language = en the page's own words are English too, and French again under fr.
test('the page\'s own words follow the language setting', async () => {
  const browser = await launch();
  try {
    const page = browser.page;
    await page.goto(server.url);
    await page.waitForTimeout(1000);
    const words = () => page.evaluate(() => [
      document.getElementById('replays-button').textContent,
      document.getElementById('replay-open').textContent,
      document.documentElement.lang,
    ]);
    assert.deepEqual(await words(), ['Rediffusions', 'Ouvrir une rediffusion…', 'fr']);
    await keepFile(page, 'settings.ini', 'language = en\n');
    await page.reload();
    await until('the English words', async () => (await words())[0] === 'Replays', 10000);
    assert.deepEqual(await words(), ['Replays', 'Open a replay…', 'en']);
    await keepFile(page, 'settings.ini', 'language = fr\n');
    await page.reload();
    await until('the French words', async () => (await words())[0] === 'Rediffusions', 10000);
  } finally {
    await browser.close();
  }
});
