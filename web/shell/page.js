// The page around the game: fetches the content packs, waits for the tap
// that lets it play sound, keeps the canvas full screen on request, and
// gives scripts the control mode as ldgControl(line).
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const query = new URLSearchParams(location.search);

  // Threads need a cross-origin isolated page. A host that cannot send the
  // headers gets them from the service worker, which then reloads the page once.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').then(() => {
      if (!self.crossOriginIsolated && navigator.serviceWorker.controller === null) {
        navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
      }
    }, (e) => console.warn('offline: no service worker (' + e + ')'));
  }
  if (!self.crossOriginIsolated) {
    if (!('serviceWorker' in navigator)) {
      problem('This browser cannot run the game from this address. Please try another browser.');
    }
    return;  // the service worker reloads the page with the headers in place
  }

  const packsFetched = new Map();  // name -> Uint8Array waiting for the game
  let index = null;

  // The whole body; onProgress gets a rough fraction (a compressed answer's
  // length is not its decoded length).
  async function fetchBytes(url, onProgress) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    const total = Number(response.headers.get('content-length')) || 0;
    if (!response.body || !total || !onProgress) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const chunks = [];
    let at = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      at += value.length;
      onProgress(Math.min(1, at / (total * 1.15)));
    }
    const bytes = new Uint8Array(at);
    let to = 0;
    for (const c of chunks) { bytes.set(c, to); to += c.length; }
    return bytes;
  }

  const corePack = (async () => {
    index = await (await fetch('packs.json')).json();
    packIds = Object.keys(index.packs).sort();
    const bytes = await fetchBytes(index.packs.core.file, (f) => { $('bar').style.width = Math.round(f * 100) + '%'; });
    packsFetched.set('core', bytes);
    $('progress').classList.add('hidden');
  })();

  // Browsers start sound only after a gesture: where this one does, the
  // start screen waits for a tap on its play button.
  function soundNeedsTap() {
    try {
      const Context = self.AudioContext || self.webkitAudioContext;
      if (!Context) return false;
      const c = new Context();
      const blocked = c.state !== 'running';
      c.close();
      return blocked;
    } catch (e) {
      return false;
    }
  }

  let startGame;
  const started = new Promise((resolve) => { startGame = resolve; });
  const page = {
    whenReadyToStart() {
      return corePack.then(() => {
        if (!soundNeedsTap()) return;
        const play = $('play');
        play.disabled = false;
        return new Promise((resolve) => {
          play.addEventListener('click', resolve, { once: true });
        });
      }, (e) => {
        problem('The game needs the internet for its first start. (' + e.message + ')');
        return new Promise(() => {});
      });
    },
    takePack(name) {
      const bytes = packsFetched.get(name) || null;
      packsFetched.delete(name);
      return bytes;
    },
    gameStarted() {
      $('start').classList.add('hidden');
      if (document.fullscreenEnabled) $('fullscreen').classList.remove('hidden');
      startGame();
    },
    saved() { page.saves = (page.saves || 0) + 1; },
    // The number of the pack that holds a file, -1 for none (the core's files).
    packIdFor(path) {
      const name = index && index.files[path];
      return name ? packIds.indexOf(name) : -1;
    },
    // The game wants a file that is in no pack it holds; the number of the
    // pack that has it (fetched unless held or on its way), -1 for none.
    // Runs inside the game's call: the answers come later, from the fetch.
    // goesBack: a scene wanted it, which OK on the internet screen leaves;
    // otherwise what asked (the tracing panel) closes by itself.
    fetchPackFor(path, goesBack) {
      const name = index && index.files[path];
      if (!name) return -1;
      const id = packIds.indexOf(name);
      if (goesBack) packGoesBack.add(name);
      if (packState.get(name) === 'held' || packState.get(name) === 'fetching') return id;
      packState.set(name, 'fetching');
      Module['_ldg_pack_fetching'](id);
      fetchBytes(index.packs[name].file).then((bytes) => {
        const whole = Module.ldgDeliverPack(id, bytes);
        packState.set(name, whole ? 'held' : 'damaged');
      }, (e) => {
        console.warn('content: ' + name + ' could not be fetched (' + e.message + ')');
        packState.delete(name);  // a later try, back online, fetches it again
        const goBack = packGoesBack.delete(name);
        Module.ldgPackFailed(id);
        needsInternet(goBack);
      });
      return id;
    },
  };
  const packState = new Map();  // name -> 'fetching', 'held' or 'damaged'
  const packGoesBack = new Set();  // names a scene's load is waiting for
  let packIds = [];
  let offlineGoesBack = false;

  // A letter never played before, without a connection: say so kindly, and
  // go back to the letters when the grown-up or child taps OK.
  function needsInternet(goBack) {
    offlineGoesBack = offlineGoesBack || goBack;
    $('offline').classList.remove('hidden');
    page.offlineShown = (page.offlineShown || 0) + 1;
  }
  $('offline-ok').addEventListener('click', async () => {
    $('offline').classList.add('hidden');
    $('canvas').focus();
    const goBack = offlineGoesBack;
    offlineGoesBack = false;
    if (!goBack) return;
    // The letter's own back button, once its scene has come (a few seconds at most).
    for (let i = 0; i < 100; ++i) {
      const w = JSON.parse(await self.ldgControl('where Canvas/Back'));
      if (w.ok && w.active) {
        await self.ldgControl('tap Canvas/Back');
        return;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  });

  $('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen().catch(() => {});
    $('canvas').focus();
  });

  function problem(text) {
    $('problem-text').textContent = text;
    $('start').classList.add('hidden');
    $('problem').classList.remove('hidden');
  }

  const args = ['--catalogue', '/content/catalogue.json'];
  if (query.get('flags')) args.push(...query.get('flags').split(' ').filter(Boolean));
  self.Module = {
    canvas: $('canvas'),
    arguments: args,
    ldgPage: page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };

  const script = document.createElement('script');
  script.src = 'lemon-drop-garden.js';
  document.body.appendChild(script);

  // The control mode, as the --control program answers on its stdout.
  self.ldgControl = async function (line) {
    await started;
    return Module.ccall('ldg_control', 'string', ['string'], [String(line)]);
  };
})();
