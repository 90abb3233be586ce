// The app's worker: it keeps every file of the site, so that after one visit
// the app opens and runs with no network (at a launch field, with no signal).
//
// A release is kept whole in a cache named after its content, and pages are
// served only from their own release's cache: a new release is fetched whole
// beside the old one (all of it or none: addAll keeps nothing if one file
// fails), then takes over and the old caches go. So the page is never half
// one release and half another, and a new release shows from the first visit
// after the worker has fetched it. What the cache lacks (cleared, or never
// stored because storage was full or refused) comes from the network; with
// neither, the app says so in plain words.
'use strict';

// Filled in by build-site.js: the release's hash, and the site's files.
const release = '/*RELEASE*/';
const files = /*FILES*/ [];

// Its decisions, functions of the request or the name alone (tested in
// node, tests/web/units/worker.test.js):
// - which caches are this copy's: several copies of the app on one origin
//   (at different paths) keep apart;
function ours(name) {
  return name.startsWith(`quillora ${self.registration.scope} `);
}
// - which requests it answers: reads of the app's own folder;
function answers(request) {
  return request.method === 'GET' && request.url.startsWith(self.registration.scope);
}
// - what a request is kept as: a visit to the folder, or to any page in it,
//   is a visit to the app.
function keyFor(request) {
  return request.mode === 'navigate'
    ? new URL('index.html', self.registration.scope).href
    : new URL(request.url).href;
}

const cacheName = `quillora ${self.registration.scope} ${release}`;

// A release's files come from the host as they are now, past any HTTP cache.
const fresh = (file) => new Request(file, { cache: 'reload' });
// All of them or none: addAll keeps nothing if one file fails.
async function keepRelease(cache) {
  await cache.addAll(files.map(fresh));
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      await keepRelease(await caches.open(cacheName));
      await self.skipWaiting();
    })(),
  );
});

async function dropOldCaches() {
  for (const name of await caches.keys()) {
    if (ours(name) && name !== cacheName) await caches.delete(name);
  }
}

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      await dropOldCaches();
      await self.clients.claim();
    })(),
  );
});

const cannotOpen = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'">
<title>Quillora cannot open</title></head>
<body><h1>Quillora cannot open</h1>
<p>It was not kept on this device for use without a network, and there is no network now.
Open it once more with a connection, and it will open without one after that.</p>
</body></html>
`;
function cannotOpenResponse() {
  return new Response(cannotOpen, { status: 503, headers: { 'Content-Type': 'text/html; charset=utf-8' } });
}

// What this release's cache kept for a request, if anything.
async function keptFor(request) {
  try {
    const cache = await caches.open(cacheName);
    return await cache.match(keyFor(request), { ignoreSearch: true });
  } catch (error) {
    return undefined; // storage refused or broken: the network is the only way left
  }
}

async function fromNetwork(request) {
  try {
    return await fetch(request);
  } catch (error) {
    if (request.mode !== 'navigate') throw error;
    return cannotOpenResponse();
  }
}

// What was kept first; the network only for what was not.
async function respond(request) {
  const kept = await keptFor(request);
  if (kept) return kept;
  return fromNetwork(request);
}

self.addEventListener('fetch', (event) => {
  if (answers(event.request)) event.respondWith(respond(event.request));
});
