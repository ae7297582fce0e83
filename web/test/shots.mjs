// Screenshots of every scene in headless Chromium, at a phone's and a
// tablet's size, in English and in Arabic, for a person to look at:
//   node shots.mjs <site dir> <screenshot dir>
// Each run is a first visit (a fresh browser profile): the start screen, the
// menu, the letters, letter 1's puzzles and its end, the sticker book and the
// tracing opened from it.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

import { LetterPlay } from './letter-play.mjs';
import { launchOptions } from './browser.mjs';
import { serve, sleep, startGame, touchDriver } from './page-driver.mjs';

const site = process.argv[2] || 'build/web';
const shots = process.argv[3] || 'build/web-shots/scenes';
mkdirSync(shots, { recursive: true });
const SIZES = {
  phone: { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
  tablet: { width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true },
};

const { server, url } = await serve(site);
const browser = await puppeteer.launch(launchOptions());
try {
  for (const [size, viewport] of Object.entries(SIZES)) {
    for (const language of ['en', 'ar']) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      page.on('pageerror', (e) => console.error('shots: page error: ' + e.message));
      await page.setViewport(viewport);
      // A browser in the child's language: the page's own screens follow it.
      await page.evaluateOnNewDocument((l) => {
        Object.defineProperty(navigator, 'language', { get: () => l });
        Object.defineProperty(navigator, 'languages', { get: () => [l] });
      }, language);
      const shot = async (name) => {
        await sleep(600);
        const file = join(shots, `${size}-${language}-${name}.png`);
        await page.screenshot({ path: file });
        console.log('shots: ' + file);
      };
      await page.goto(url, { waitUntil: 'load' });
      await sleep(300);
      await shot('Start');
      await startGame(page);
      const driver = touchDriver(page);
      const player = new LetterPlay(driver);
      await player.scene('MainMenu');
      if (language === 'ar') {
        await player.tapWhenShown('Canvas/Language');
        await sleep(800);
      }
      const scene = player.scene.bind(player);
      player.scene = async (name) => {
        await scene(name);
        await shot(name);
      };
      await player.play(1);
      await shot('LetterDone');
      // The sticker book is on the letters' screen: back there through the
      // menu (a reload keeps the saves, so letter 1 has its sticker).
      player.scene = scene;
      await page.reload({ waitUntil: 'load' });
      await startGame(page);
      await player.scene('MainMenu');
      await player.tapWhenShown('Canvas/Play');
      await player.scene('LetterSelection');
      await player.tapWhenShown('Canvas/Stickers');
      await shot('StickerBook');
      await player.tapWhenShown('Canvas/StickerBook/Book/Page/Place1');
      await player.until('letter 1 to trace', () => player.shown('Canvas/Trace/Form/Trace'), 30000);
      await shot('Tracing');
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.kill();
}
