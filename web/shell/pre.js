// Runs inside the generated script, before the program starts: the saves
// come back from IndexedDB and the core content pack is in hand first.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const page = Module.ldgPage;
  // SDL keeps the preferences under /libsdl; the browser's IndexedDB backs it.
  FS.mkdir('/libsdl');
  let savesWork = true;
  try {
    FS.mount(IDBFS, {}, '/libsdl');
  } catch (e) {
    savesWork = false;
  }
  let syncing = false, again = false, warned = false;
  function noSaves(why) {
    if (warned) return;
    warned = true;
    savesWork = false;
    console.warn('saves: the browser keeps no saves here (' + why + '); playing on with progress in memory only');
  }
  // A write the browser gives up on (a full disk) aborts its transaction,
  // which the copy's own callback never hears of: the abort reaches the
  // database object, and ends the copy in flight here.
  let abandoned = null;
  const getDB = IDBFS.getDB;
  IDBFS.getDB = function (name, callback) {
    getDB(name, function (err, db) {
      if (db && !db.ldgWatched) {
        db.ldgWatched = true;
        db.addEventListener('abort', function (e) {
          if (abandoned) abandoned((e.target && e.target.error) || 'the write was abandoned');
        });
      }
      callback(err, db);
    });
  };
  Module.ldgSyncSaves = function () {
    if (!savesWork) return;
    if (syncing) { again = true; return; }
    syncing = true;
    let over = false;
    function finished(err) {
      if (over) return;
      over = true;
      abandoned = null;
      syncing = false;
      if (err) { noSaves(err.message || err.name || err); return; }
      if (page) page.saved();
      if (again) { again = false; Module.ldgSyncSaves(); }
    }
    abandoned = finished;
    FS.syncfs(false, finished);
  };
  addRunDependency('ldg-saves');
  if (!savesWork) {
    noSaves('no IndexedDB');
    removeRunDependency('ldg-saves');
  } else {
    FS.syncfs(true, function (err) {
      if (err) noSaves(err.message || err);
      removeRunDependency('ldg-saves');
    });
  }
  if (page) {
    addRunDependency('ldg-page');
    page.whenReadyToStart().then(function () { removeRunDependency('ldg-page'); });
  }
});
Module.ldgTakePack = function (name) {
  const page = Module.ldgPage;
  return page ? page.takePack(name) : null;
};
Module.ldgReady = function () {
  if (Module.ldgPage) Module.ldgPage.gameStarted();
};
// A pack fetched later (a letter's pictures and voices) handed to the program.
Module.ldgDeliverPack = function (id, bytes) {
  const p = _malloc(bytes.length);
  if (!p) { Module['_ldg_pack_failed'](id); return 0; }
  HEAPU8.set(bytes, p);
  const whole = Module['_ldg_pack_arrived'](id, p, bytes.length);
  _free(p);
  return whole;
};
Module.ldgPackFailed = function (id) { Module['_ldg_pack_failed'](id); };
// The game asks for a file no pack it holds has (app/browser_packs.cpp).
Module.ldgFetchPackFor = function (path, goesBack) {
  const page = Module.ldgPage;
  return page ? page.fetchPackFor(path, goesBack) : -1;
};
Module.ldgPackIdFor = function (path) {
  const page = Module.ldgPage;
  return page ? page.packIdFor(path) : -1;
};
