// service_worker.js -- the page's service worker: keeps the page, its scripts, both wasm modules and the data package, so that the game plays with the network off; each build has a cache of its own.
// The build writes it as sw.js beside the page, with its version and its
// files filled in (cmake/web_site.cmake). A new build's sw.js differs in its
// version, so the browser installs it on the next visit: it fills the new
// cache, takes over, and removes the caches of older builds.
var version = "@TOLVANE_WEB_VERSION@";
var files = [@TOLVANE_WEB_CACHED@];  // relative to this worker's address
// One cache name for each build of each place the page is served from
// (two copies on one site keep their own).
var scope = new URL("./", self.location.href).pathname;
var prefix = "tolvane " + scope + " ";
var cacheName = prefix + version;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    return cache.addAll(files);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(prefix) === 0 && name !== cacheName;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The build's files from the cache (the page's address with any options
// is the page); anything else (a replay or script named by the address)
// from the network.
self.addEventListener("fetch", function (event) {
  if (event.request.method !== "GET") return;
  var url = new URL(event.request.url);
  if (url.origin !== self.location.origin || url.pathname.indexOf(scope) !== 0) return;
  var name = url.pathname.slice(scope.length) || "index.html";
  if (files.indexOf(name) < 0) return;
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(name);
  }).then(function (kept) {
    return kept || fetch(event.request);
  }));
});
