// Keeps the game's files for play without a network. Online, every file comes from the network
// and the copy kept is renewed; offline, the copy kept is served. A new version of the game keeps
// its files under its own name and removes every older one.
const kept = 'volukira-@PROJECT_VERSION@';
const files = [
  './',
  'index.html',
  'address.js',
  'page.js',
  'page.css',
  'volukira.js',
  'volukira.wasm',
  'volukira.data',
  'volukira-more.data',
  'manifest.webmanifest',
  'icons/48x48.png',
  'icons/128x128.png',
  'icons/256x256.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kept).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('volukira-') && name !== kept).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

// The game's own files, by their path below the worker's folder ('' is the folder's page).
function ownFile(url) {
  const folder = new URL('./', self.location).pathname;
  if (url.origin !== self.location.origin || !url.pathname.startsWith(folder)) return null;
  const name = url.pathname.slice(folder.length);
  return name === '' ? './' : files.includes(name) ? name : null;
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  const name = event.request.method === 'GET' ? ownFile(url) : null;
  if (!name) return;  // anything else (a replay named in the address) goes to the network alone
  event.respondWith(
    fetch(event.request)
      .then((response) => {
        if (response.ok && response.status === 200) {
          const copy = response.clone();
          caches.open(kept).then((cache) => cache.put(name, copy));
        }
        return response;
      })
      .catch(() => caches.open(kept).then((cache) => cache.match(name)).then((found) => found || Response.error())),
  );
});
