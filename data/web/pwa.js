// The page's loader and its life as an installed app. index.html runs it after it made Module;
// tools/web/make_site.py puts TINTOSS_SITE before it: the files' hashed names and the sizes of
// the data package and the wasm.
//
//  - The data package and the wasm are fetched here, side by side, their bytes counted into one
//    progress bar; the wasm compiles while it streams in, and the game starts once both are in.
//  - After that first load a service worker (sw.js) keeps every file, so the game starts with no
//    network; the page asks for persistent storage so the browser keeps the save and the files.
//  - The screen stays on while a level plays (the game says when: Module.tintossKeepAwake).
//  - On a phone the first touch asks for the whole screen, held sideways, and the next touch
//    after the player left it asks again.
'use strict';
(function () {
  var site = window.TINTOSS_SITE || { files: {}, bytes: {} };
  function url(name) { return site.files[name] || name; }
  Module.locateFile = function (path) { return url(path); };

  // The progress bar, under the "Loading" line.
  var total = (site.bytes['tintoss.data'] || 0) + (site.bytes['tintoss.wasm'] || 0);
  var got = { data: 0, wasm: 0 };
  var track = document.createElement('div');
  track.id = 'progress';
  track.setAttribute('role', 'progressbar');
  track.style.cssText = 'position:fixed;left:50%;top:calc(50% + 2.2em);width:min(60vw,420px);height:8px;' +
    'transform:translateX(-50%);background:#333;border-radius:4px;overflow:hidden;z-index:1';
  var fill = document.createElement('div');
  fill.style.cssText = 'height:100%;width:0;background:#f39a1f;transition:width .1s linear';
  track.appendChild(fill);
  document.body.appendChild(track);
  function progress() {
    var done = got.data + got.wasm;
    var part = total ? Math.min(1, done / total) : 0;
    fill.style.width = (part * 100).toFixed(1) + '%';
    track.setAttribute('aria-valuenow', String(Math.round(part * 100)));
    window.tintossLoaded = { bytes: done, of: total };
  }
  progress();
  var started = Module.onRuntimeInitialized;
  // Marks for the benchmark (bench/web): both files in, the wasm compiled, main about to run.
  function mark(name) { if (performance.mark) performance.mark(name); }
  Module.onRuntimeInitialized = function () {
    mark('tintoss-main');
    track.remove();
    if (started) started.apply(this, arguments);
  };

  function failed(what) {
    track.remove();
    if (Module.onAbort) Module.onAbort(String(what && what.message || what));
  }

  // A file's response, its body counted into the bar as it arrives (decoded bytes, as the
  // sizes above are).
  function counted(name, key, type) {
    return fetch(url(name)).then(function (response) {
      if (!response.ok) throw new Error(url(name) + ': the server answered ' + response.status);
      if (!response.body || !window.ReadableStream) {
        got[key] = site.bytes[name] || 0;
        progress();
        return response;
      }
      var reader = response.body.getReader();
      var body = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (r) {
            if (r.done) {
              controller.close();
              return;
            }
            got[key] += r.value.byteLength;
            progress();
            controller.enqueue(r.value);
          });
        },
      });
      return new Response(body, { headers: { 'Content-Type': type } });
    });
  }

  function script(src) {
    return new Promise(function (resolve, reject) {
      var s = document.createElement('script');
      s.src = src;
      s.async = false;
      s.onload = resolve;
      s.onerror = function () { reject(new Error(src + ' did not load')); };
      document.body.appendChild(s);
    });
  }

  var wasm = counted('tintoss.wasm', 'wasm', 'application/wasm');
  // The package's own loader takes the bytes fetched here (getPreloadedPackage) and adds the
  // files before main; it runs before the game's run can start (below).
  var data = counted('tintoss.data', 'data', 'application/octet-stream').then(function (r) {
    return r.arrayBuffer();
  }).then(function (buffer) {
    Module.getPreloadedPackage = function () { return buffer; };
    return script(url('tintoss.data.js'));
  });
  // The wasm compiles as it streams in; the game's run starts once the package is in too.
  var compiled = wasm.then(function (r) {
    return WebAssembly.instantiateStreaming ? r : r.arrayBuffer();
  });
  Module.instantiateWasm = function (imports, receive) {
    var instance = compiled.then(function (r) {
      return r instanceof ArrayBuffer ? WebAssembly.instantiate(r, imports) : WebAssembly.instantiateStreaming(r, imports);
    });
    instance.then(function () { mark('tintoss-compiled'); }, function () {});
    data.then(function () { mark('tintoss-data'); }, function () {});
    var both = Promise.all([instance, data]);
    both.then(function (done) {
      receive(done[0].instance, done[0].module);
    }).catch(failed);
    offlineCopy(both);
    return {};
  };
  script(url('tintoss.js')).catch(failed);

  // Once the game's files are in (so the worker's copies come from the browser's cache, not a
  // second download): the service worker, and a request to keep this site's storage.
  function offlineCopy(filesIn) {
    filesIn.then(function () {
      if ('serviceWorker' in navigator && window.isSecureContext) {
        navigator.serviceWorker.register('sw.js').catch(function (e) {
          console.warn('tintoss: no offline copy: ' + e.message);
        });
      }
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persisted().then(function (kept) {
          return kept || navigator.storage.persist();
        }).then(function (kept) { window.tintossStoragePersisted = kept; }, function () {});
      }
    }, function () {});
  }

  // The screen wake lock, held while the game wants it and the page is shown (the browser lets
  // go of it when the page is hidden; it is taken again on return).
  var awake = { wanted: false, held: false, lock: null };
  window.tintossWakeLock = awake;
  function takeLock() {
    if (!awake.wanted || awake.lock || document.visibilityState !== 'visible' || !navigator.wakeLock) return;
    awake.lock = navigator.wakeLock.request('screen');
    awake.lock.then(function (lock) {
      if (!awake.wanted) {
        lock.release();
        awake.lock = null;
        return;
      }
      awake.held = true;
      lock.addEventListener('release', function () {
        awake.held = false;
        awake.lock = null;
      });
      awake.lock = lock;
    }, function () { awake.lock = null; });  // refused (no permission, low battery): the screen may sleep
  }
  Module.tintossKeepAwake = function (on) {
    awake.wanted = !!on;
    if (awake.wanted) {
      takeLock();
    } else if (awake.lock && awake.lock.release) {
      awake.lock.release();
    }
  };
  document.addEventListener('visibilitychange', takeLock);

  // The whole screen, held sideways, on the first touch and again on the touch after the player
  // left it. Refusals (a desktop, iOS Safari) change nothing; an installed app that opened in
  // fullscreen is left as it is.
  function askFullscreen() {
    if (!matchMedia('(pointer: coarse)').matches || !document.fullscreenEnabled || document.fullscreenElement) return;
    if (matchMedia('(display-mode: fullscreen)').matches) return;
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
  }
  function armFullscreen() {
    window.addEventListener('touchend', askFullscreen, { once: true, capture: true, passive: true });
  }
  armFullscreen();
  document.addEventListener('fullscreenchange', function () {
    if (!document.fullscreenElement) armFullscreen();
  });
})();
