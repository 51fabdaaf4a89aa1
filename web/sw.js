// The page's service worker: on first load it stores every file of the page
// (the page, the core, DOSBox, the help document, the examples) in a cache
// named by the build's version, and from then on answers from it, so that
// the page opens and runs without network. A build with other files has
// another version: its worker stores them anew and drops the old cache.
// Paths are relative to the worker's own folder, so the page works offline
// from any folder of a site. construir.mjs fills in VERSAO and ARQUIVOS.

const VERSAO = 'lumivara-@VERSAO@';
const ARQUIVOS = @ARQUIVOS@;

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(VERSAO).then((c) => c.addAll(ARQUIVOS)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((nomes) => Promise.all(nomes.filter((n) => n.startsWith('lumivara-') && n !== VERSAO)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page's address may carry a query (?relogio=...): the file is the same.
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  e.respondWith(caches.open(VERSAO)
    .then((c) => c.match(e.request, {ignoreSearch: true}))
    .then((r) => r ?? fetch(e.request)));
});
