// Runs inside the game's module, before main (linked with --pre-js).
//
// The data folder (/data: the save file, the preferences, the local services' files) is a
// folder in memory that IndexedDB keeps: it is filled from IndexedDB before main starts, and
// copied back after every file the game replaces there (Module.syncDataFolder, called from
// web_backend.cpp) and when the page is hidden or closed.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // An input script that came in the page's address (index.html).
  if (typeof Module.addressScript === 'string') FS.writeFile(Module.addressScriptPath, Module.addressScript);
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('tintoss-data-folder');
  FS.syncfs(true, function (err) {
    if (err) console.error('tintoss: cannot read the saved game from IndexedDB: ' + err);
    removeRunDependency('tintoss-data-folder');
  });
});

(function () {
  var running = false;  // a copy to IndexedDB is on its way
  var again = false;    // a file changed while it was
  Module.syncDataFolder = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('tintoss: cannot write the saved game to IndexedDB: ' + err);
      if (again) {
        again = false;
        Module.syncDataFolder();
      }
    });
  };
  // True while a save has not reached IndexedDB yet.
  Module.dataFolderBusy = function () { return running || again; };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && runtimeInitialized) Module.syncDataFolder();
  });
})();

// main itself returned a failure (a bad option in the address, say): the page says so, as it
// does for a run that ends (web_backend.cpp). A run in progress leaves main with 0.
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  if (EXITSTATUS && Module.onGameEnd) Module.onGameEnd(EXITSTATUS);
});
