// The browser build in headless Chromium, played by touch:
//   node play-letter.mjs <site dir> <screenshot dir> <cooked content dir> <desktop program>
// Serves the site, taps the start screen's play button, plays letter 1
// through its four puzzles with touch events at the points the control mode
// names, reloads and checks the progress survived in IndexedDB, checks the
// back key and that the canvas follows a resize, traces from the sticker
// book, then plays offline from the service worker's cache. Screenshots of every scene at a phone and a tablet
// size go to the screenshot folder (build/web-shots by default). Last, the
// faults: saves the browser refuses, and a letter's content damaged, which
// must log what the desktop program logs for the same damage; and the page's
// own screens in the child's language.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

import { damagedContent, savesRefused } from './faults.mjs';
import { LetterPlay } from './letter-play.mjs';
import { pageLanguage } from './page-language.mjs';
import { launchOptions } from './browser.mjs';
import { serve, sleep, startGame, touchDriver } from './page-driver.mjs';

const site = process.argv[2] || 'build/web';
const shots = process.argv[3] || 'build/web-shots';
const cooked = process.argv[4] || 'build/release/content';
const desktop = process.argv[5] || 'build/release/app/lemon-drop-garden';
mkdirSync(shots, { recursive: true });
const PHONE = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
const TABLET = { width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };

function fail(message) {
  console.error('web test: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

async function shot(page, name) {
  await sleep(400);
  const file = join(shots, name + '.png');
  await page.screenshot({ path: file });
  console.log('web test: screenshot ' + file);
}

const { server, url } = await serve(site);
const browser = await puppeteer.launch(launchOptions());
const problems = [];
let shape = 'phone';
try {
  const page = await browser.newPage();
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    const t = m.text();
    if (/^\[(error|warning)\]/.test(t) && !/NotoColorEmoji/.test(t)) {
      problems.push('game log: ' + t);
      console.log('web test: game log: ' + t);
    }
  });
  await page.setViewport(PHONE);
  await page.goto(url, { waitUntil: 'load' });
  await sleep(300);
  await shot(page, 'phone-start');
  await startGame(page);

  const driver = touchDriver(page);
  const player = new LetterPlay(driver, { log: (l) => console.log('web test: ' + l) });
  // Screenshots as the scenes come.
  const scene = player.scene.bind(player);
  player.scene = async (name) => {
    await scene(name);
    await shot(page, shape + '-' + name);
  };
  await player.play(1);
  await shot(page, 'phone-LetterDone');

  const expected = { AlphabetProgress11: 1, AlphabetProgress21: 2, AlphabetProgress31: 3, AlphabetProgress41: 4 };
  const progress = (prefs) => Object.fromEntries(Object.entries(prefs).filter(([k]) => k.startsWith('AlphabetProgress')));
  const before = progress((await driver.control('prefs')).prefs);
  if (JSON.stringify(before) !== JSON.stringify(expected)) fail('progress after the letter: ' + JSON.stringify(before));
  await page.waitForFunction(() => (Module.ldgPage.saves || 0) > 0, { timeout: 10000 });
  await sleep(500);

  // A reload keeps the progress: it came back from IndexedDB.
  await page.reload({ waitUntil: 'load' });
  await startGame(page);
  await player.scene('MainMenu');
  const after = progress((await driver.control('prefs')).prefs);
  if (JSON.stringify(after) !== JSON.stringify(expected)) fail('progress after a reload: ' + JSON.stringify(after));
  console.log('web test: progress kept across a reload ' + JSON.stringify(after));

  // The tablet shape: the canvas follows the page's new size.
  await page.setViewport(TABLET);
  shape = 'tablet';
  await sleep(500);
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  if (size[0] !== TABLET.width * 2 || size[1] !== TABLET.height * 2) fail('canvas after a resize: ' + size.join('x'));
  await shot(page, 'tablet-MainMenu-resized');
  // Escape is the back key: on the menu the game asks to quit, which a
  // page saves for and otherwise leaves alone.
  await page.keyboard.press('Escape');
  await player.until('the quit request after Escape', (s) => s.quit_requested === true, 10000);
  const frame = (await driver.control('state')).frame;
  await sleep(500);
  if ((await driver.control('state')).frame <= frame) fail('the page stopped running after the quit request');
  console.log('web test: Escape reached the game as the back key');
  await player.tapWhenShown('Canvas/Play');
  await player.scene('LetterSelection');

  // Tracing from the sticker book on a fresh page: letter 1's pictures are
  // not held yet, so the panel waits for their pack (a form built before
  // would log pictures it cannot read, which fails the test below).
  const letterPack = /\/packs\/letter-1-[0-9a-f]+\.pack$/;
  let packFetched = false;
  const onRequest = (r) => { if (letterPack.test(r.url())) packFetched = true; };
  page.on('request', onRequest);
  const stickers = (await driver.control('prefs')).prefs;
  if (stickers.Sticker1 !== 1) fail('no sticker for letter 1 after playing it');
  await player.tapWhenShown('Canvas/Stickers');
  await player.tapWhenShown('Canvas/StickerBook/Book/Page/Place1');
  await player.until('letter 1 to trace', () => player.shown('Canvas/Trace/Form/Trace'), 30000);
  page.off('request', onRequest);
  if (!packFetched) fail("the tracing opened without fetching letter 1's pack");
  await shot(page, 'tablet-Tracing');
  await player.tapWhenShown('Canvas/Trace/Close');
  await player.until('the tracing to close', () => !player.shown('Canvas/Trace'));
  console.log("web test: tracing from the sticker book fetched letter 1's pictures first");

  // Offline: the service worker's cache serves everything played before.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
  // The server goes away: the page's own offline switch would not reach
  // the service worker's fetches.
  server.kill();
  await new Promise((r) => server.once('exit', r));
  await page.reload({ waitUntil: 'load' });
  await startGame(page);
  await player.scene('MainMenu');
  await player.tapWhenShown('Canvas/Play');
  await player.scene('LetterSelection');
  await player.pressLetter(1);
  shape = 'tablet-offline';
  await player.scene('LetterPuzzles');
  console.log('web test: letter 1 starts offline');

  // A letter never played, offline: the kind screen, and OK goes back to the letters.
  await player.tapWhenShown('Canvas/Back');
  await player.scene('LetterSelection');
  const before2 = problems.length;
  await player.pressLetter(2);
  await page.waitForSelector('#offline:not(.hidden)', { timeout: 30000 });
  await shot(page, 'tablet-offline-letter-2');
  await (await page.$('#offline-ok')).tap();
  await player.scene('LetterSelection');
  if (await page.$('#offline:not(.hidden)')) fail('the needs-the-internet screen stayed after OK');
  problems.splice(before2);  // the missing pictures of letter 2 were expected to be logged
  console.log('web test: a letter never fetched says it needs the internet once, and OK goes back to the letters');

  // Tracing a letter whose pictures the browser no longer keeps, offline:
  // the same screen, and OK leaves the child where they were.
  await page.evaluate(async () => {
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      for (const r of await cache.keys()) if (/\/packs\/letter-1-/.test(r.url)) await cache.delete(r);
    }
  });
  await page.reload({ waitUntil: 'load' });
  await startGame(page);
  await player.scene('MainMenu');
  await player.tapWhenShown('Canvas/Play');
  await player.scene('LetterSelection');
  const before3 = problems.length;
  await player.tapWhenShown('Canvas/Stickers');
  await player.tapWhenShown('Canvas/StickerBook/Book/Page/Place1');
  await page.waitForSelector('#offline:not(.hidden)', { timeout: 30000 });
  await shot(page, 'tablet-offline-tracing');
  await (await page.$('#offline-ok')).tap();
  await sleep(1500);
  const after3 = await player.state();
  if (after3.scene.name !== 'LetterSelection') fail('OK after the tracing left the letters for ' + after3.scene.name);
  if (player.shown('Canvas/Trace')) fail('the tracing stayed open without its pictures');
  if (!player.shown('Canvas/StickerBook/Book')) fail('the sticker book closed');
  // Letter 1's own pictures (its sticker's animal) were expected to be missed; nothing else.
  problems.push(...problems.splice(before3).filter((l) => !/\/sprites\/[a-z]+\/1\//.test(l)));
  console.log('web test: tracing a letter not kept offline says it needs the internet once and stays on the sticker book');

  if (problems.length) fail('problems in the page:\n  ' + problems.join('\n  '));

  // The faults, each in a fresh browser context, from a server again.
  const again = await serve(site);
  try {
    for (const how of ['blocked', 'full']) {
      const line = await savesRefused(browser, again.url, how, PHONE);
      console.log('web test: saves ' + how + ': the game plays on and says once: ' + line);
    }
    const damage = await damagedContent(browser, again.url, site, cooked, desktop, 3, PHONE);
    console.log('web test: ' + damage.file + ' cut short logs what the desktop logs: ' + damage.lines.join(' | '));
    for (const line of await pageLanguage(browser, again.url, PHONE, (p, name) => shot(p, 'phone-' + name))) {
      console.log('web test: ' + line);
    }
  } finally {
    again.server.kill();
  }
  console.log('web test: passed');
} catch (e) {
  if (!process.exitCode) console.error('web test: ' + (e.stack || e));
  if (problems.length) console.error('  ' + problems.join('\n  '));
  process.exitCode = 1;
} finally {
  await browser.close();
  server.kill();
}
