// SPDX-License-Identifier: MIT
// Keeps this version of the game for playing offline. The build writes the version (a hash of the
// site's files) and the list of files into this script, so every new build is a new worker: the
// browser installs it beside the old one, its files go into a cache of their own, and the old
// cache is dropped once it takes over. A page already running keeps the files it loaded; the new
// version is the one the next start gets.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "tovelin-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      // Past the browser's own cache: a file it kept from the last version must not slip in.
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("tovelin-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's address carries the game's options (?args=, ?input=): the page is the same.
    const kept = await cache.match(request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
