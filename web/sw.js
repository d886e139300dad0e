// The service worker: keeps the game's files for play without a network, and serves every file with the
// headers that isolate the page (the game's second thread shares memory, which needs them).
const VERSION = "@TAVLIN_SITE_VERSION@";
const FILES = [@TAVLIN_SITE_FILES@];
const CACHE = "tavlin-" + VERSION;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((name) => new Request(name, { cache: "reload" }))))
      .then(() => self.skipWaiting())
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("tavlin-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim())
  );
});

function isolated(response) {
  if (!response || response.type === "opaque" || response.status === 0) return response;
  const headers = new Headers(response.headers);
  headers.set("Cross-Origin-Opener-Policy", "same-origin");
  headers.set("Cross-Origin-Embedder-Policy", "require-corp");
  headers.set("Cross-Origin-Resource-Policy", "same-origin");
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(CACHE);
      const key = request.mode === "navigate" ? "./" : request;
      let response = await cache.match(key, { ignoreSearch: true });
      if (!response) {
        try {
          response = await fetch(request);
        } catch (error) {
          response = request.mode === "navigate" ? await cache.match("index.html") : undefined;
          if (!response) throw error;
        }
      }
      return isolated(response);
    })()
  );
});
