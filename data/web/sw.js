// The service worker: after one visit the game starts with no network.
//
// It keeps the page and every file of this build (tools/web/make_site.py fills PRECACHE with
// their hashed names and VERSION with a hash of them all). A hashed file never changes, so it
// comes from the cache first; the page itself comes from the network when the network answers in
// time (a new build's page names new files) and from the cache otherwise. A new build's worker
// fills a cache of its own and removes the old one once it takes over.
'use strict';
var PRECACHE = [];
var CACHE = 'tintoss-' + VERSION;
var PAGE_WAIT_MS = 3000;  // a network that takes longer than this is as good as none

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(PRECACHE);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('tintoss-') === 0 && n !== CACHE; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

function fromNetworkElseCache(request) {
  var cached = function () {
    return caches.open(CACHE).then(function (cache) { return cache.match('./'); });
  };
  var network = fetch(request).then(function (response) {
    if (!response.ok) throw new Error('status ' + response.status);
    return response;
  });
  var late = new Promise(function (resolve, reject) { setTimeout(reject, PAGE_WAIT_MS); });
  return Promise.race([network, late]).catch(function () {
    return cached().then(function (page) { return page || network; });
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // Any address of the page (?scene=3...) is the same page.
    event.respondWith(fromNetworkElseCache(request));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) { return hit || fetch(request); });
  }));
});
