// Faults the browser build must ride out the way the desktop build does:
// saves the browser refuses, and a letter's content damaged in its pack.
// Each check runs in a fresh browser context (its own IndexedDB and service
// worker) and throws with what went wrong.
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, truncateSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

import { LetterPlay } from './letter-play.mjs';
import { sleep, startGame, touchDriver } from './page-driver.mjs';

async function freshPage(browser, viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  return { context, page, log };
}

// How a browser refuses saves, set up before the page's own scripts run.
const refusals = {
  // Private modes and locked-down profiles: no database at all.
  blocked: () => {
    IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };
  },
  // A full disk: the database opens and reads; the browser aborts every
  // transaction that writes, after its writes were asked for.
  full: () => {
    const open = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (...args) {
      const t = open.apply(this, args);
      if (args[1] === 'readwrite') queueMicrotask(() => t.abort());
      return t;
    };
  },
};

// The game plays on with its progress in memory, says so once, and never errs.
export async function savesRefused(browser, url, how, viewport) {
  const { context, page, log } = await freshPage(browser, viewport);
  try {
    await page.evaluateOnNewDocument(refusals[how]);
    await page.goto(url, { waitUntil: 'load' });
    await startGame(page);
    const driver = touchDriver(page);
    const player = new LetterPlay(driver);
    await player.scene('MainMenu');
    const language = async () => (await driver.control('prefs')).prefs;
    const before = JSON.stringify(await language());
    // The language button writes the preferences: a durable save.
    await player.tapWhenShown('Canvas/Language');
    let after = before;
    for (let i = 0; i < 50 && after === before; ++i) {
      await sleep(100);
      after = JSON.stringify(await language());
    }
    if (after === before) throw new Error(how + ': the language button changed no preference');
    await sleep(500);  // the frame's save has been tried
    await player.tapWhenShown('Canvas/Play');
    await player.scene('LetterSelection');
    const said = log.filter((l) => /^saves: /.test(l));
    if (said.length !== 1) throw new Error(how + ': expected one line about saves, got ' + JSON.stringify(said));
    const errors = log.filter((l) => /^page error|^\[error\]/.test(l));
    if (errors.length) throw new Error(how + ': ' + errors.join('; '));
    return said[0];
  } finally {
    await context.close();
  }
}

// A pack: "LDGP", u32 count, then per file u32 path length, path, u32 size, bytes.
function readPack(bytes) {
  const files = [];
  let at = 8;
  const count = bytes.readUInt32LE(4);
  for (let i = 0; i < count; ++i) {
    const n = bytes.readUInt32LE(at);
    const path = bytes.subarray(at + 4, at + 4 + n).toString();
    const size = bytes.readUInt32LE(at + 4 + n);
    files.push([path, bytes.subarray(at + 8 + n, at + 8 + n + size)]);
    at += 8 + n + size;
  }
  return files;
}

function writePack(files) {
  const u32 = (v) => { const b = Buffer.alloc(4); b.writeUInt32LE(v); return b; };
  const parts = [Buffer.from('LDGP'), u32(files.length)];
  for (const [path, bytes] of files) parts.push(u32(Buffer.byteLength(path)), Buffer.from(path), u32(bytes.length), bytes);
  return Buffer.concat(parts);
}

// The content errors the game logged, as the desktop writes them.
const contentLines = (lines) => lines.filter((l) => /^\[warning\] content: /.test(l)).sort();

// The desktop program in control mode, moved the way the page is: the same
// LetterPlay drives both.
function desktopDriver(program, catalogue, data) {
  const child = spawn(program, ['--control', '--catalogue', catalogue, '--data', data], {
    stdio: ['pipe', 'pipe', 'pipe'],
    env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' },
  });
  const answers = [];
  let waiting = null;
  createInterface({ input: child.stdout }).on('line', (l) => {
    if (waiting) { const w = waiting; waiting = null; w(l); } else answers.push(l);
  });
  const stderr = [];
  createInterface({ input: child.stderr }).on('line', (l) => stderr.push(l));
  async function control(line) {
    child.stdin.write(line + '\n');
    const text = answers.length ? answers.shift() : await new Promise((r) => { waiting = r; });
    return JSON.parse(text);
  }
  return {
    child, stderr, control,
    pause: (ms) => control('seconds ' + (ms / 1000).toFixed(3)),
    tap: (path) => control('tap ' + path),
    async drag(path, to) {
      const w = await control('where ' + to);
      return control(`drag ${path} ${w.at[0]} ${w.at[1]}`);
    },
  };
}

// Opens the letter, then goes back to the letters: the recovery a child sees.
async function openAndLeave(player, letter) {
  await player.scene('MainMenu');
  await player.tapWhenShown('Canvas/Play');
  await player.scene('LetterSelection');
  await player.pressLetter(letter);
  await player.scene('LetterPuzzles');
  await player.tapWhenShown('Canvas/Back');
  await player.scene('LetterSelection');
}

// One of the letter's content files cut short in its pack: the browser logs
// the same content errors as the desktop build given the same damaged file,
// and the letter opens and closes as it does there.
export async function damagedContent(browser, url, site, cooked, program, letter, viewport) {
  const index = JSON.parse(readFileSync(join(site, 'packs.json')));
  const packFile = index.packs['letter-' + letter].file;
  const files = readPack(readFileSync(join(site, packFile)));
  const victim = files.find(([p]) => p.endsWith('.json'));
  if (!victim) throw new Error('letter ' + letter + "'s pack holds no content file to damage");
  const cut = Math.floor(victim[1].length / 2);
  const damaged = writePack(files.map(([p, b]) => [p, p === victim[0] ? b.subarray(0, cut) : b]));

  // The desktop, on a copy of the cooked content with the same file cut.
  const dir = mkdtempSync(join(tmpdir(), 'ldg-damaged-'));
  let desktopLines;
  try {
    const content = join(dir, 'content');
    cpSync(cooked, content, { recursive: true });
    const rel = victim[0].replace(/^content\//, '');
    if (statSync(join(content, rel)).size !== victim[1].length) throw new Error(victim[0] + ': the pack and the cooked file differ');
    truncateSync(join(content, rel), cut);
    const desktop = desktopDriver(program, join(content, 'catalogue.json'), join(dir, 'data'));
    try {
      await openAndLeave(new LetterPlay(desktop), letter);
    } finally {
      desktop.child.stdin.end();
      await new Promise((r) => desktop.child.once('exit', r));
    }
    // The same file under another root: the desktop's copy here, the browser's /content.
    desktopLines = contentLines(desktop.stderr.map((l) => l.split(content + '/').join('<content>/')));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  if (!desktopLines.some((l) => l.includes(victim[0].replace(/^content\//, '')))) {
    throw new Error('the desktop build logged no error for the damaged ' + victim[0] + ': ' + JSON.stringify(desktopLines));
  }

  const { context, page, log } = await freshPage(browser, viewport);
  try {
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    page.on('request', (r) => {
      if (r.url().endsWith(packFile)) r.respond({ status: 200, contentType: 'application/octet-stream', body: damaged });
      else r.continue();
    });
    await page.goto(url, { waitUntil: 'load' });
    await startGame(page);
    await openAndLeave(new LetterPlay(touchDriver(page)), letter);
    const browserLines = contentLines(log.map((l) => l.split(' /content/').join(' <content>/')));
    if (JSON.stringify(browserLines) !== JSON.stringify(desktopLines)) {
      throw new Error('content errors differ:\n  browser ' + JSON.stringify(browserLines) +
                      '\n  desktop ' + JSON.stringify(desktopLines));
    }
    const errors = log.filter((l) => /^page error/.test(l));
    if (errors.length) throw new Error(errors.join('; '));
    return { file: victim[0], lines: browserLines };
  } finally {
    await context.close();
  }
}
