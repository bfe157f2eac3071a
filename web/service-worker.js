// Keeps the last whole build of the site, so the app starts without a network. Online, every file
// comes from the network (always the newest build, whole); when that fails, from this cache, which
// a new build replaces only once all of its files are in. A script or content folder asked for by
// URL is never cached.
const VERSION = '@SITE_VERSION@';
const FILES = @SITE_FILES@;
const CACHE = 'beatvolt-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, {cache: 'no-cache'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((name) => name.startsWith('beatvolt-') && name !== CACHE)
          .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

function cached(request) {
  // The page is one file whatever its query (?script=...).
  const page = request.mode === 'navigate';
  const key = page ? new URL('index.html', self.registration.scope).href : request.url;
  return caches.open(CACHE).then((cache) => cache.match(key, {ignoreSearch: page}));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    fetch(request).catch((error) => cached(request).then((hit) => hit || Promise.reject(error))));
});
