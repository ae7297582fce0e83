// The page around the game: fetches the content packs, waits for the tap
// that lets it play sound, keeps the canvas full screen on request, and
// gives scripts the control mode as ldgControl(line).
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const query = new URLSearchParams(location.search);

  // The page's own words follow the child's language: the one saved in the
  // game's preferences, or on a first visit the browser's.
  const TEXTS = {
    en: {
      title: 'Lemon Drop Garden',
      play: 'Play',
      offlineTitle: 'This letter needs the internet once',
      offlineText: 'Connect to the internet and choose the letter again. After that it plays without a connection.',
      ok: 'OK',
      problemTitle: 'The game cannot start here',
      noBrowser: 'This browser cannot run the game from this address. Please try another browser.',
      firstStart: 'The game needs the internet for its first start.',
      fullscreen: 'Full screen',
    },
    ar: {
      title: 'حَدِيقَةُ قَطْرَةِ اللَّيْمُون',
      play: 'اِلْعَبْ',
      offlineTitle: 'يحتاج هذا الحرف إلى الإنترنت مرة واحدة',
      offlineText: 'اتصل بالإنترنت واختر الحرف مرة أخرى. بعد ذلك يعمل بلا اتصال.',
      ok: 'حسنًا',
      problemTitle: 'لا يمكن تشغيل اللعبة هنا',
      noBrowser: 'لا يستطيع هذا المتصفح تشغيل اللعبة من هذا العنوان. جرّب متصفحًا آخر من فضلك.',
      firstStart: 'تحتاج اللعبة إلى الإنترنت في أول تشغيل لها.',
      fullscreen: 'ملء الشاشة',
    },
  };
  // The saved "Language": 1 Arabic, another value English, none never chosen.
  const ARABIC = 1;
  const browserLanguage = () => (/^ar\b/i.test((navigator.languages && navigator.languages[0]) || navigator.language || '') ? 'ar' : 'en');
  let language = null;
  let gameSpoke = false;  // the running game's own word beats what was read before it
  let shownProblem = null;  // [text key, detail]
  function setLanguage(code) {
    language = code;
    const texts = TEXTS[code];
    const root = document.documentElement;
    root.lang = code;
    root.dir = code === 'ar' ? 'rtl' : 'ltr';
    document.title = texts.title;
    for (const e of document.querySelectorAll('[data-text]')) e.textContent = texts[e.dataset.text];
    for (const e of document.querySelectorAll('[data-label]')) e.setAttribute('aria-label', texts[e.dataset.label]);
    if (shownProblem) showProblemText();
    root.classList.remove('unset');
  }
  const fromSaved = (saved) => (saved === null ? browserLanguage() : saved === ARABIC ? 'ar' : 'en');
  // The preferences file as the game last saved it, read from IndexedDB
  // where the saves are kept (see pre.js); null when there is none.
  function savedLanguage() {
    const PREFERENCES = '/libsdl/LemonDropGarden/LemonDropGarden/preferences.json';
    return new Promise((resolve) => {
      const done = (value) => resolve(typeof value === 'number' ? value : null);
      try {
        const open = indexedDB.open('/libsdl', 21);
        // A first visit: nothing saved, and no empty database left behind.
        open.onupgradeneeded = () => open.transaction.abort();
        open.onerror = () => done(null);
        open.onblocked = () => done(null);
        open.onsuccess = () => {
          const db = open.result;
          try {
            const read = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get(PREFERENCES);
            read.onsuccess = () => {
              let value = null;
              try {
                const entry = read.result;
                if (entry && entry.contents) value = JSON.parse(new TextDecoder().decode(entry.contents)).Language;
              } catch (e) {
                value = null;  // a damaged file: the game sets it aside too
              }
              db.close();
              done(value);
            };
            read.onerror = () => { db.close(); done(null); };
          } catch (e) {
            db.close();
            done(null);
          }
        };
      } catch (e) {
        done(null);  // no IndexedDB here: the game keeps no saves either
      }
    });
  }
  // Shown at once in the browser's language if the saves are slow to answer.
  savedLanguage().then((saved) => { if (!gameSpoke) setLanguage(fromSaved(saved)); });
  setTimeout(() => { if (language === null) setLanguage(browserLanguage()); }, 500);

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
      problem('noBrowser');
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
        if (!(tapNeeded === null ? soundNeedsTap() : tapNeeded)) return;
        const play = $('play');
        play.disabled = false;
        return new Promise((resolve) => {
          play.addEventListener('click', resolve, { once: true });
        });
      }, (e) => {
        problem('firstStart', e.message);
        return new Promise(() => {});
      });
    },
    takePack(name) {
      const bytes = packsFetched.get(name) || null;
      packsFetched.delete(name);
      return bytes;
    },
    gameStarted() {
      // What every letter's puzzles share, while the splash plays.
      page.prefetch('alphabet');
      $('start').classList.add('hidden');
      if (document.fullscreenEnabled) $('fullscreen').classList.remove('hidden');
      startGame();
    },
    saved() { page.saves = (page.saves || 0) + 1; },
    // The game's saved "Language" as it changes (0: never chosen).
    // The first call also takes the title back from the game's window.
    gameLanguage(saved) {
      const code = fromSaved(saved === 0 ? null : saved);
      if (code !== language || !gameSpoke) setLanguage(code);
      gameSpoke = true;
    },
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
      if (goesBack) packGoesBack.add(name);
      packAsked.add(name);
      return fetchPack(name);
    },
    // A pack the game will want soon (a letter just tapped), fetched now so
    // its scene's load finds it held. Says nothing if it cannot come: the
    // game's own asking then meets the failure.
    prefetch(name) {
      if (index && index.packs[name]) fetchPack(name);
    },
  };
  const packState = new Map();  // name -> 'fetching', 'held' or 'damaged'
  const packGoesBack = new Set();  // names a scene's load is waiting for
  const packAsked = new Set();  // names the game itself asked for (not only prefetched)
  // Starts fetching a pack unless it is held or on its way; its number.
  function fetchPack(name) {
    const id = packIds.indexOf(name);
    if (packState.get(name) === 'held' || packState.get(name) === 'fetching') return id;
    packState.set(name, 'fetching');
    Module['_ldg_pack_fetching'](id);
    fetchBytes(index.packs[name].file).then((bytes) => {
      const whole = Module.ldgDeliverPack(id, bytes);
      packState.set(name, whole ? 'held' : 'damaged');
      packAsked.delete(name);
      packGoesBack.delete(name);
    }, (e) => {
      packState.delete(name);  // a later try, back online, fetches it again
      Module.ldgPackFailed(id);
      if (!packAsked.delete(name)) return;
      console.warn('content: ' + name + ' could not be fetched (' + e.message + ')');
      needsInternet(packGoesBack.delete(name));
    });
    return id;
  }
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

  function showProblemText() {
    const [key, detail] = shownProblem;
    $('problem-text').textContent = TEXTS[language || 'en'][key];
    $('problem-detail').textContent = detail || '';  // for a grown-up, as the browser said it
  }
  function problem(key, detail) {
    shownProblem = [key, detail];
    showProblemText();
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
  // A browser's first sound context takes a while to make (0.2 s here):
  // made once the program has asked for its wasm, it overlaps the download.
  let tapNeeded = null;
  script.addEventListener('load', () => { tapNeeded = soundNeedsTap(); });
  document.body.appendChild(script);

  // The control mode, as the --control program answers on its stdout.
  self.ldgControl = async function (line) {
    await started;
    return Module.ccall('ldg_control', 'string', ['string'], [String(line)]);
  };
})();
