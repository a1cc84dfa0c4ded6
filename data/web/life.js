// The page's life, as the game (src/platform/app/web_backend.cpp) asks after it each frame
// through Module.tintossLife:
//   - a lost WebGL context (a phone short of memory, a long time in the background) covers the
//     game with "Restoring…" and stops it; the browser is asked to give the context back, and
//     once it has, the game makes every GL object again and goes on where it was;
//   - a hidden page or the "Turn your phone sideways" notice is leaving the game: a level in
//     play pauses (its pause panel, the timed game's clock with it) and the sound stops until
//     the page is seen and held sideways again;
//   - a touchcancel (the system took the touch) is no letting go: a throw is called off;
//   - the safe-area insets (a notch, rounded corners) keep the game's UI in.
// Loaded after the page's own script (index.html), which makes Module, before the game.
(function () {
  'use strict';
  var canvas = Module.canvas;

  // ---- A lost context ----
  var lost = false;
  var restoring = document.createElement('div');
  restoring.id = 'restoring';
  restoring.className = 'notice';
  restoring.textContent = 'Restoring…';
  restoring.style.display = 'none';
  restoring.style.zIndex = '2';
  document.body.appendChild(restoring);
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();  // without it the browser never gives the context back
    lost = true;
    restoring.style.display = 'flex';
  });
  canvas.addEventListener('webglcontextrestored', function () { lost = false; });

  // ---- Leaving: a hidden page, or the rotate notice over it ----
  var portrait = matchMedia('(orientation: portrait) and (pointer: coarse)');  // as #turn's rule
  var away = false;
  var left = false;  // the game has not heard of the last leaving yet
  var shown = false;  // ... nor of the page being seen again (its picture may be gone)
  var heldAudio = [];  // the contexts this page suspended, to resume on return
  function audioContexts() { return window.tintossAudioContexts ? window.tintossAudioContexts() : []; }
  function update() {
    var now = document.hidden || portrait.matches;
    if (now === away) return;
    away = now;
    if (away) {
      left = true;
      heldAudio = audioContexts().filter(function (c) { return c.state === 'running'; });
      heldAudio.forEach(function (c) { c.suspend(); });
    } else {
      shown = true;
      heldAudio.forEach(function (c) { if (c.state === 'suspended') c.resume(); });
      heldAudio = [];
    }
  }
  document.addEventListener('visibilitychange', update);
  if (portrait.addEventListener) portrait.addEventListener('change', update);
  else portrait.addListener(update);
  window.addEventListener('resize', update);
  update();

  // ---- touchcancel ----
  // Each cancelled finger's identifier, in order; SDL reports its lift like any other, and the
  // game asks here which lifts were cancels. Seen before SDL's own listener on the canvas.
  var cancelled = [];
  window.addEventListener('touchcancel', function (e) {
    for (var i = 0; i < e.changedTouches.length; i++) cancelled.push(e.changedTouches[i].identifier);
  }, { capture: true, passive: true });

  // ---- Safe-area insets ----
  // env() is read through an element's padding: CSS pixels left, right, bottom, top.
  var probe = document.createElement('div');
  probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
    'env(safe-area-inset-left,0px)';
  document.body.appendChild(probe);
  var insets = [0, 0, 0, 0];
  var insetsChanged = false;
  function readInsets() {
    var s = getComputedStyle(probe);
    var now = [s.paddingLeft, s.paddingRight, s.paddingBottom, s.paddingTop].map(function (v) {
      var n = parseFloat(v);
      return isFinite(n) && n > 0 ? n : 0;
    });
    if (now.join() !== insets.join()) {
      insets = now;
      insetsChanged = true;
    }
  }
  readInsets();
  window.addEventListener('resize', readInsets);
  if (screen.orientation) screen.orientation.addEventListener('change', readInsets);
  document.addEventListener('fullscreenchange', readInsets);

  Module.tintossLife = {
    graphicsLost: function () { return lost; },
    restored: function () { restoring.style.display = 'none'; },
    takeLeaving: function () {
      var was = left;
      left = false;
      return was;
    },
    takeShown: function () {
      var was = shown;
      shown = false;
      return was;
    },
    away: function () { return away; },
    takeCancel: function (id) {
      var at = cancelled.indexOf(id);
      if (at < 0) return 0;
      cancelled.splice(at, 1);
      return 1;
    },
    inset: function (side) { return insets[side]; },
    takeInsetsChanged: function () {
      readInsets();
      var was = insetsChanged;
      insetsChanged = false;
      return was;
    },
  };
})();
