// SPDX-License-Identifier: MIT
// The page's service worker: it keeps every file of one build, so that the game loads and plays
// without a network after one visit. The build writes its version and file lists in below; a
// new build is a new worker with a cache of its own, and the old cache goes once it takes over.
'use strict';

const Version = '@VERSION@';
const Files = @FILES@;
// The pictures come in two sets; a page keeps the one its screen shows (the ?pictures= of the
// worker's address).
const Pictures = @PICTURES@;

const set = new URL(self.location.href).searchParams.get('pictures') === '2x' ? '2x' : '1x';
const CacheName = `tarnwick-${Version}-${set}`;

self.addEventListener('install', (event) => {
  // Straight from the server, never from the browser's cache, so no older file slips in.
  const files = Files.concat(Pictures[set]);
  event.waitUntil(caches.open(CacheName).then((cache) =>
    cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('tarnwick-') && name !== CacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page asks a waiting worker to take over when no mission is on.
self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

// The page itself under any address (a ?seed= too) is the kept index.html; every other file is
// the kept one, or the network's for a file this build does not have.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  event.respondWith(caches.open(CacheName).then((cache) => {
    if (request.mode === 'navigate') {
      return cache.match('index.html').then((page) => page || fetch(request));
    }
    return cache.match(request, { ignoreSearch: true }).then((kept) => kept || fetch(request));
  }));
});
