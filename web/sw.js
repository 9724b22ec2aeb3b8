// sw.js -- keeps one whole release of the game for offline play. The build writes in the
// release's cache name (its version and a digest of its files) and its files with their
// SHA-256 (cmake/web_offline.cmake), so any change to the site makes a new worker and cache.
'use strict';
const RELEASE = '@ZV_RELEASE@';
const FILES = [
@ZV_FILES@
];

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

// 'no-cache' asks the server again but takes a 304 from the browser's own cache, so the first
// visit does not fetch the game twice; a copy that is not this release's (a stale cache, a
// server halfway through an upload) is fetched once more past every cache, then given up.
async function fetchChecked(file, sha256) {
  for (const mode of ['no-cache', 'reload']) {
    const response = await fetch(new Request(file, { cache: mode }));
    if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
    if (hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer())) === sha256) return response;
  }
  throw new Error(`${file} is not this release's`);
}

// All or nothing: if one file fails, this worker is dropped and the release already kept
// goes on serving.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    try {
      const responses = await Promise.all(FILES.map(([file, sha256]) => fetchChecked(file, sha256)));
      const cache = await caches.open(RELEASE);
      await Promise.all(responses.map((response, i) => cache.put(FILES[i][0], response)));
    } catch (e) {
      await caches.delete(RELEASE);
      throw e;
    }
  })());
});

// Only now that the new release is whole are the older ones let go.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('zorvantis-') && name !== RELEASE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page asks a waiting release to take over before it loads the game (page.js).
self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const navigation = request.mode === 'navigate';
  event.respondWith(caches.open(RELEASE).then(async (cache) => {
    // A portal may add a query to the page's address; the folder's address is its index.html.
    const hit = await cache.match(request, { ignoreSearch: navigation }) ||
                (navigation && url.pathname.endsWith('/') ? await cache.match('index.html') : undefined);
    return hit || fetch(request);
  }));
});
