// The web targets, measured in headless Chromium beside the desktop build:
//   node targets.mjs <site dir> <desktop game> <catalogue>
// Prints a table of figures with met / not met:
//   - what the first visit downloads before the menu answers (gzip, as the
//     server sends it), and the wasm's size;
//   - navigation to the menu answering, less the splash's fixed wait (the
//     median of a few first visits);
//   - each scene load's reading time (the control mode's `loads`, the
//     desktop's `load_read` timing line) against the desktop's, on an idle
//     machine and with every core the bench runs on kept busy;
//   - the frames while a letter is played by touch: the game's own time per
//     frame and the time between the browser's frames.
// LDG_BENCH_CORES=N runs everything on the first N cores (default 4), so
// "busy" means those cores, not the whole machine.
// A load's figure is the median of LDG_BENCH_LOADS (default 3) desktop runs
// and as many browser visits, idle and busy alike: one desktop run's figure
// moves by 2x with what else the machine does. The desktop's and the
// browser's busy runs share the same burners on the same cores.
// LDG_BENCH_ONLY=loads measures only the loads, =play only the frames of a
// letter played, =menu only the visits to the menu (quicker runs while
// working on one of them).
import { spawn, spawnSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { cpus } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

import { launchOptions } from '../test/browser.mjs';
import { LetterPlay } from '../test/letter-play.mjs';
import { serve, sleep, touchDriver } from '../test/page-driver.mjs';

const [site, game, catalogue] = process.argv.slice(2);
if (!catalogue) {
  console.error('usage: targets.mjs <site dir> <desktop game> <catalogue>');
  process.exit(2);
}
const MB = 1e6;
const MENU_VISITS = 5;
const LOAD_SAMPLES = Math.max(1, Number(process.env.LDG_BENCH_LOADS || 3));
const ONLY = process.env.LDG_BENCH_ONLY || '';
if (!['', 'loads', 'play', 'menu'].includes(ONLY)) {
  console.error('LDG_BENCH_ONLY: loads, play or menu');
  process.exit(2);
}
const TABLET = { width: 1180, height: 820, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true };
const log = (l) => console.error('web bench: ' + l);

function gzipSize(file) {
  return gzipSync(readFileSync(file), { level: 6 }).length;  // what web/tools/serve.mjs sends
}

// Keeps `n` cores busy until stopped.
function burners(n) {
  const procs = [];
  for (let i = 0; i < n; ++i) procs.push(spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' }));
  return { stop: () => procs.forEach((p) => p.kill()) };
}

// The desktop build's timing lines for a letter played by itself, or for
// its start up to the menu only (`toMenu`).
function desktopRun(toMenu = false) {
  const how = toMenu ? ['--frames', '400'] : ['--play', 'letter:1', '--dwell', '30'];
  // The timing lines go to stderr: execFileSync would hand back only stdout.
  // The browser's page size: both shrink the pictures for the same output.
  const size = `${TABLET.width}x${TABLET.height}`;
  const run = spawnSync(game, ['--window', '--size', size, '--catalogue', catalogue, ...how, '--timing'], {
    env: { ...process.env, SDL_VIDEODRIVER: process.env.SDL_VIDEODRIVER || 'offscreen', SDL_AUDIODRIVER: 'dummy' },
    stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 64 << 20, timeout: 300000,
  });
  if (run.status !== 0) throw new Error('the desktop run failed: ' + (run.error || run.status) + '\n' + String(run.stderr).slice(-2000));
  const out = String(run.stdout) + '\n' + String(run.stderr);
  const lines = out.split('\n').filter((l) => l.startsWith('timing ')).map((l) => l.split(' '));
  const at = (name, detail) => {
    const l = lines.find((x) => x[1] === name && (detail === undefined || x[3] === detail));
    return l ? Number(l[2]) : NaN;
  };
  const splash = lines.find((x) => x[1] === 'delay' && x[3] === 'startup_splash');
  const loads = {};
  for (const l of lines.filter((x) => x[1] === 'load_read')) loads[l[3]] = Number(l[4]);
  return { menuMs: at('scene', 'MainMenu') - at('main'), splashMs: splash ? Number(splash[4]) : 0, loads };
}

// The scenes' median reading times over several runs, and each one's samples.
function medianLoads(runs) {
  const samples = {};
  for (const loads of runs)
    for (const [scene, ms] of Object.entries(loads)) (samples[scene] ||= []).push(ms);
  const median = {};
  for (const [scene, list] of Object.entries(samples)) median[scene] = percentile(list, 50);
  return { median, samples };
}

// A frame's own time over 33 ms, said in a few words: where, and what it
// began (textures made, labels shaped, a scene switched to).
function describeLongFrame(f) {
  const parts = [`${f.ms.toFixed(0)} ms in ${f.scene}`];
  if (f.now_scene !== f.scene) parts.push(`-> ${f.now_scene}`);
  const made = f.textures[1] - f.textures[0];
  if (made) parts.push(`${made > 0 ? '+' : ''}${made} textures`);
  if (f.waiting[0] !== f.waiting[1]) parts.push(`waiting ${f.waiting[0]}->${f.waiting[1]}`);
  const shaped = f.labels[1] - f.labels[0];
  if (shaped) parts.push(`${shaped > 0 ? '+' : ''}${shaped} labels`);
  // The parts of the frame that took most of it.
  const heavy = Object.entries(f.parts_ms || {}).filter(([, ms]) => ms >= 3).sort((a, b) => b[1] - a[1]);
  if (heavy.length) parts.push('(' + heavy.map(([part, ms]) => `${part} ${ms.toFixed(0)} ms`).join(', ') + ')');
  return parts.join(' ');
}

function percentile(values, p) {
  if (!values.length) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

// One visit with a fresh profile. `full` plays the whole letter (frames,
// every puzzle scene's load); `menuOnly` stops once the menu answers;
// otherwise it stops at the letter's first scene.
async function browserRun(url, { full, menuOnly }) {
  const browser = await puppeteer.launch(launchOptions(['--autoplay-policy=no-user-gesture-required']));
  try {
    const page = await browser.newPage();
    await page.setViewport(TABLET);
    const fetched = new Set();
    let counting = true;
    page.on('request', (r) => {
      if (counting && r.url().startsWith(url)) fetched.add(new URL(r.url()).pathname);
    });
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    // The menu answers once its Play button is shown (the menu is built at once).
    await page.waitForFunction(() => typeof self.ldgControl === 'function');
    let menuMs = NaN;
    for (;;) {
      const answer = await page.evaluate(async () => {
        if (!document.getElementById('start').classList.contains('hidden')) return null;
        const w = JSON.parse(await self.ldgControl('where Canvas/Play'));
        return w.ok && w.active ? performance.now() : null;
      });
      if (answer !== null) { menuMs = answer; break; }
      await sleep(20);
    }
    counting = false;
    if (menuOnly) return { fetched: [...fetched], menuMs };
    const driver = touchDriver(page);
    const player = new LetterPlay(driver, { log: () => {} });
    await driver.control('state');
    const frames = { own: [], between: [] };
    if (full) {
      await page.evaluate(() => {
        self.ldgBetween = [];
        let last = performance.now();
        const tick = (t) => { self.ldgBetween.push(t - last); last = t; requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
      });
      await page.evaluate(() => {
        Module.ccall('ldg_take_frame_times', 'string', [], []);
        Module.ccall('ldg_take_long_frames', 'string', [], []);
      });
      await player.play(1);
      frames.own = JSON.parse(await page.evaluate(() => Module.ccall('ldg_take_frame_times', 'string', [], [])));
      frames.long = JSON.parse(await page.evaluate(() => Module.ccall('ldg_take_long_frames', 'string', [], [])));
      frames.between = await page.evaluate(() => self.ldgBetween.slice(10));
    } else {
      await player.scene('MainMenu');
      await player.tapWhenShown('Canvas/Play');
      await player.scene('LetterSelection');
      await player.pressLetter(1);
      await player.scene('LetterPuzzles');
    }
    const loads = {};
    for (const l of (await driver.control('loads')).loads) loads[l.scene] = l.read_ms;
    return { fetched: [...fetched], menuMs, loads, frames };
  } finally {
    await browser.close();
  }
}

const cores = Math.min(Number(process.env.LDG_BENCH_CORES || 4), cpus().length);
const { server, url } = await serve(site);
const rows = [];
const row = (what, figure, target, met, note = '') => rows.push({ what, figure, target, met, note });
try {
  const withMenu = ['', 'menu'].includes(ONLY), withLoads = ['', 'loads'].includes(ONLY);
  const withPlay = ['', 'play'].includes(ONLY), menuOnly = ONLY === 'menu';
  // Desktop runs and browser visits taken in turn, so both meet the same
  // moments of the machine's load.
  const samples = withLoads ? LOAD_SAMPLES : 1;
  const deskIdle = [], webIdle = [];
  let desk = null, web = null;
  log(`idle: ${withMenu || withLoads ? samples + ' desktop runs, ' : ''}${samples} browser visits` +
    (withPlay ? ' (the first plays the whole letter)' : ''));
  for (let i = 0; i < samples; ++i) {
    if (withMenu || withLoads) {
      const d = desktopRun(menuOnly);
      desk ||= d;
      deskIdle.push(d.loads);
    }
    const w = await browserRun(url, { full: withPlay && i === 0, menuOnly });
    web ||= w;
    webIdle.push(w.loads);
  }
  const menuSamples = [web.menuMs];
  if (withMenu) {
    // One visit's start-up varies by a second on a shared machine: more visits, their median.
    log('browser, idle, ' + (MENU_VISITS - 1) + ' more visits to the menu');
    while (menuSamples.length < MENU_VISITS) menuSamples.push((await browserRun(url, { menuOnly: true })).menuMs);
  }
  const deskBusy = [], webBusy = [];
  if (withLoads) {
    log(`busy: ${cores} cores kept busy, ${samples} desktop runs and browser visits`);
    const burn = burners(cores);
    try {
      for (let i = 0; i < samples; ++i) {
        deskBusy.push(desktopRun().loads);
        webBusy.push((await browserRun(url, { full: false })).loads);
      }
    } finally {
      burn.stop();
    }
  }

  if (withMenu) {
    // Downloads before the menu answers.
    let raw = 0, gz = 0;
    for (const path of web.fetched) {
      const file = join(site, path.endsWith('/') ? path + 'index.html' : path);
      try {
        if (!statSync(file).isFile()) continue;
      } catch {
        continue;
      }
      raw += statSync(file).size;
      gz += gzipSize(file);
    }
    row('download before the menu (gzip)', (gz / MB).toFixed(2) + ' MB', '<= 6 MB', gz <= 6 * MB,
      `${web.fetched.length} files, ${(raw / MB).toFixed(1)} MB unpacked`);
    const wasm = statSync(join(site, 'lemon-drop-garden.wasm')).size;
    row('wasm', (wasm / MB).toFixed(2) + ' MB', '<= 4 MB', wasm <= 4 * MB,
      `${(gzipSize(join(site, 'lemon-drop-garden.wasm')) / MB).toFixed(2)} MB gzip`);
    const site_total = readdirSync(join(site, 'packs')).reduce((n, f) => n + statSync(join(site, 'packs', f)).size, 0);
    const menus = menuSamples.map((m) => m - desk.splashMs);
    const menu = percentile(menus, 50);
    row('navigation -> menu, less the splash', (menu / 1000).toFixed(2) + ' s', '<= 2.5 s', menu <= 2500,
      `median of ${menus.length} visits (${menus.map((m) => (m / 1000).toFixed(2)).join(' ')}); splash ${desk.splashMs / 1000} s; desktop start -> menu less the splash ${((desk.menuMs - desk.splashMs) / 1000).toFixed(2)} s; all packs ${(site_total / MB).toFixed(1)} MB`);
  }
  const list = (values) => values.map((v) => v.toFixed(0)).join(' ');
  for (const [label, webRuns, deskRuns] of withLoads ? [['idle', webIdle, deskIdle], ['busy', webBusy, deskBusy]] : []) {
    const w = medianLoads(webRuns), d = medianLoads(deskRuns);
    for (const scene of Object.keys(w.median)) {
      if (!(scene in d.median)) continue;
      const ratio = w.median[scene] / d.median[scene];
      row(`load ${scene} (${label})`, `${w.median[scene].toFixed(0)} ms`, '<= 1.5x desktop', ratio <= 1.5,
        `desktop ${d.median[scene].toFixed(0)} ms, ${ratio.toFixed(2)}x; medians of browser ${list(w.samples[scene])}, desktop ${list(d.samples[scene])}`);
    }
  }
  if (withPlay) {
    const own = web.frames.own, between = web.frames.between;
    row('frame, the game\'s own time (play)', `max ${Math.max(...own).toFixed(1)} ms`, '<= 33 ms',
      Math.max(...own) <= 33, `${own.length} frames, p99 ${percentile(own, 99).toFixed(1)} ms, ${own.filter((t) => t > 33).length} over 33 ms`);
    row('frame, between the browser\'s frames (play)', `max ${Math.max(...between).toFixed(1)} ms`, '<= 33 ms',
      Math.max(...between) <= 33,
      `${between.length} frames, p50 ${percentile(between, 50).toFixed(1)} ms, p99 ${percentile(between, 99).toFixed(1)} ms, ${between.filter((t) => t > 33).length} over 33 ms (SwiftShader, the control mode's polling between frames)`);
    for (const f of web.frames.long) row('  a frame over 33 ms', `${f.ms.toFixed(1)} ms`, '', null, describeLongFrame(f));
  }
} finally {
  server.kill();
}

const width = (k) => Math.max(k.length, ...rows.map((r) => String(r[k]).length));
const cols = ['what', 'figure', 'target'];
const line = (r) => cols.map((k) => String(r[k]).padEnd(width(k))).join(' | ');
console.log(line({ what: 'target', figure: 'figure', target: 'goal' }) + ' | met     | notes');
console.log(cols.map((k) => '-'.repeat(width(k))).join('-|-') + '-|---------|------');
const verdict = (met) => (met === null ? '       ' : met ? 'met    ' : 'NOT MET');  // null: a detail row
for (const r of rows) console.log(line(r) + ' | ' + verdict(r.met) + ' | ' + r.note);
