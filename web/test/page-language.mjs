// The page's own screens (the start screen, "needs the internet once", the
// problem screen, the page's title) speak the child's language: the one
// saved in the game's preferences, or on a first visit the browser's, with
// Arabic right to left. Each check runs in a fresh browser context and
// throws with what went wrong.
import { LetterPlay } from './letter-play.mjs';
import { sleep, startGame, touchDriver } from './page-driver.mjs';

const ARABIC = /[\u0600-\u06ff]/;
const LATIN = /[A-Za-z]/;

// What a screen of the page says, and which way it runs.
async function words(page, screen) {
  return page.evaluate((id) => {
    const s = document.getElementById(id);
    const words = s.cloneNode(true);
    for (const e of words.querySelectorAll('.detail')) e.remove();  // the browser's own words, as it said them
    const labels = [...s.querySelectorAll('[aria-label]')].map((e) => e.getAttribute('aria-label'));
    return {
      lang: document.documentElement.lang,
      title: document.title,
      text: [words.textContent.trim(), ...labels].join(' | '),
      direction: getComputedStyle(s.querySelector('.card')).direction,
      shown: !s.classList.contains('hidden') && getComputedStyle(s.querySelector('.card')).visibility === 'visible',
    };
  }, screen);
}

function expectLanguage(what, w, language) {
  const [script, other, direction] = language === 'ar' ? [ARABIC, LATIN, 'rtl'] : [LATIN, ARABIC, 'ltr'];
  const wrong = [];
  if (!w.shown) wrong.push('not shown');
  if (w.lang !== language) wrong.push('lang ' + w.lang);
  if (w.direction !== direction) wrong.push('direction ' + w.direction);
  if (!script.test(w.title) || other.test(w.title)) wrong.push('title "' + w.title + '"');
  if (!script.test(w.text) || other.test(w.text)) wrong.push('text "' + w.text + '"');
  if (wrong.length) throw new Error(what + ' is not in ' + language + ': ' + wrong.join(', '));
}

async function freshPage(browser, viewport, browserLanguage, refused) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const log = [];
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.evaluateOnNewDocument((l) => {
    Object.defineProperty(navigator, 'language', { get: () => l });
    Object.defineProperty(navigator, 'languages', { get: () => [l] });
    // Sound only after a gesture, as on phones: the start screen waits for its tap.
    // (Headless Chromium lets it start at once, and counts the page's
    // opening as a gesture.)
    let tapped = false;
    for (const type of ['pointerdown', 'touchstart', 'mousedown', 'keydown']) {
      addEventListener(type, () => { tapped = true; }, { capture: true });
    }
    const Real = self.AudioContext;
    self.AudioContext = class extends Real {
      get state() { return tapped ? super.state : 'suspended'; }
    };
  }, browserLanguage);
  // Fetches that fail as they would offline (the service worker set aside,
  // so each request is seen here).
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    if (refused.test(new URL(r.url()).pathname)) r.abort('internetdisconnected');
    else r.continue();
  });
  return { context, page, log };
}

async function waitFor(what, test, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  while (!(await test())) {
    if (Date.now() > end) throw new Error('waited ' + timeoutMs / 1000 + ' s for ' + what);
    await sleep(100);
  }
}

// `shot(page, name)` takes a screenshot. Returns lines saying what was seen.
export async function pageLanguage(browser, url, viewport, shot) {
  const seen = [];
  // A first visit from a browser in Arabic; letter 2 cannot be fetched.
  {
    const { context, page, log } = await freshPage(browser, viewport, 'ar-EG', /\/packs\/letter-2-/);
    try {
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForSelector('html:not(.unset)', { timeout: 10000 });
      await page.waitForSelector('#play:not([disabled]), #start.hidden', { timeout: 60000 });
      expectLanguage('the start screen on a first visit from an Arabic browser', await words(page, 'start'), 'ar');
      await shot(page, 'start-ar');
      seen.push('a first visit from an Arabic browser starts in Arabic, right to left');
      await startGame(page);
      const driver = touchDriver(page);
      const player = new LetterPlay(driver);
      await player.scene('MainMenu');
      expectLanguage('the page with the game running', { ...(await words(page, 'offline')), shown: true }, 'ar');
      const saved = async () => (await driver.control('prefs')).prefs.Language;
      if ((await saved()) !== undefined) throw new Error('a first visit has a saved language: ' + (await saved()));
      // The child picks Arabic in the game, then a letter never fetched.
      await player.tapWhenShown('Canvas/Language');
      await waitFor('Arabic to be saved', async () => (await saved()) === 1);
      await player.tapWhenShown('Canvas/Play');
      await player.scene('LetterSelection');
      await player.pressLetter(2);
      await page.waitForSelector('#offline:not(.hidden)', { timeout: 30000 });
      expectLanguage('the needs-the-internet screen', await words(page, 'offline'), 'ar');
      await shot(page, 'offline-ar');
      await (await page.$('#offline-ok')).tap();
      await player.scene('LetterSelection');
      seen.push('the needs-the-internet screen speaks Arabic');
      // English chosen in the game: the page follows at once, and after a
      // reload the saved English wins over the browser's Arabic.
      await player.tapWhenShown('Canvas/Back');
      await player.scene('MainMenu');
      await player.tapWhenShown('Canvas/Language');
      await waitFor('English to be saved', async () => (await saved()) === 2);
      await waitFor('the page to follow', () => page.evaluate(() => document.documentElement.lang === 'en'));
      await page.waitForFunction(() => (Module.ldgPage.saves || 0) > 0, { timeout: 10000 });
      await sleep(500);
      await page.reload({ waitUntil: 'load' });
      await page.waitForSelector('html:not(.unset)', { timeout: 10000 });
      expectLanguage('the start screen after English was saved', await words(page, 'start'), 'en');
      seen.push('the page follows the language chosen in the game, and the saved choice beats the browser\'s');
      const errors = log.filter((l) => /^page error/.test(l));
      if (errors.length) throw new Error(errors.join('; '));
    } finally {
      await context.close();
    }
  }
  // The core content cannot be fetched at all: the problem screen, in Arabic.
  {
    const { context, page } = await freshPage(browser, viewport, 'ar', /\/packs\/core-/);
    try {
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForSelector('#problem:not(.hidden)', { timeout: 30000 });
      expectLanguage('the problem screen', await words(page, 'problem'), 'ar');
      await shot(page, 'problem-ar');
      seen.push('the problem screen speaks Arabic');
    } finally {
      await context.close();
    }
  }
  return seen;
}
