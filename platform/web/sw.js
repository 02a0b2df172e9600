// The offline copy of the site, one version at a time. scripts/web puts two lines before this
// file: VERSION (a hash of the site) and FILES (each file's path and SHA-256).
//
// A version's files are kept in a cache of its own name and every answer of a worker comes from
// its own version's cache, so a page never meets two versions' files. A new version (a new sw.js)
// installs beside the running one and waits: it takes over when no page of the old one is open,
// that is at the next launch, never in the middle of a game. Installing checks each file against
// its hash, so a site changed while the copy was made is not kept (the browser tries again at the
// next visit).
"use strict";

const CACHE = "meadowrun-" + VERSION;

async function sha256(buffer) {
  const digest = await crypto.subtle.digest("SHA-256", buffer);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(async ([path, hash]) => {
      // "no-cache" asks the server again but lets it answer 304 for what this visit already has.
      const response = await fetch(path, {cache: "no-cache"});
      if (!response.ok) throw new Error(path + ": " + response.status);
      const body = await response.clone().arrayBuffer();
      if ((await sha256(body)) !== hash) throw new Error(path + " is not this version's");
      await cache.put(path === "index.html" ? "./" : path, response);
    }));
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("meadowrun-") && name !== CACHE) await caches.delete(name);
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const key = request.mode === "navigate" ? "./" : request;
    const kept = await cache.match(key, {ignoreSearch: true, ignoreVary: true});
    return kept || fetch(request);
  })());
});
