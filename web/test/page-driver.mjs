// What the browser test and the web bench share: the site served on a free
// port, and moves made by touch at the screen points the control mode names.
import { spawn } from 'node:child_process';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Resolves to { server, url } once the site is served.
export function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [new URL('../tools/serve.mjs', import.meta.url).pathname, site, '0'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.stdout.on('data', (d) => {
      const m = String(d).match(/serving (\S+)/);
      if (m) resolve({ server, url: m[1] });
    });
    server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
  });
}

// control(line) -> answer object, tap(path), drag(path, toPath), pause(ms).
export function touchDriver(page) {
  async function control(line) {
    return JSON.parse(await page.evaluate((l) => self.ldgControl(l), line));
  }
  async function cssPoint(path) {
    const w = await control('where ' + path);
    if (!w.ok) throw new Error('where ' + path + ': ' + w.error);
    return page.evaluate(([x, y]) => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { x: r.left + (x * r.width) / c.width, y: r.top + (y * r.height) / c.height };
    }, w.screen);
  }
  return {
    control,
    pause: sleep,
    async tap(path) {
      const p = await cssPoint(path);
      await page.touchscreen.touchStart(p.x, p.y);
      await sleep(60);
      await page.touchscreen.touchEnd();
    },
    async drag(path, to) {
      const a = await cssPoint(path), b = await cssPoint(to);
      await page.touchscreen.touchStart(a.x, a.y);
      await sleep(50);
      for (let i = 1; i <= 10; ++i) {
        await page.touchscreen.touchMove(a.x + ((b.x - a.x) * i) / 10, a.y + ((b.y - a.y) * i) / 10);
        await sleep(30);
      }
      await sleep(80);
      await page.touchscreen.touchEnd();
    },
  };
}

// Taps the start screen's play button where the browser wants a gesture
// for sound, and waits until the game has its canvas.
export async function startGame(page) {
  await page.waitForSelector('#play:not([disabled]), #start.hidden', { timeout: 60000 });
  if (await page.$('#start:not(.hidden)')) {
    const play = await page.$('#play');
    await play.tap();
  }
  await page.waitForSelector('#start.hidden', { timeout: 30000 });
}
