#!/usr/bin/env python3
"""Finishes the browser build's page once both variants are built (./web).

    scripts/web-finish-page.py PAGE_DIR [--art DIR] [--index TEMPLATE]

Writes index.html from its template, copies the page's own pictures (home-screen icons, the loading picture; made
by the art generator into the native assets' WebPage/, --art) beside
index.html, writes the web app manifest with the title's colours, and writes
the service worker (sw.js) that keeps every file of the page, both variants,
for offline starts. The worker names its cache for a hash of the files'
contents and lists each file's SHA-256, so a new build is a new cache that
it fills whole (and checks) before it serves any of it. Run again after any
file of the page changed; it only rewrites what differs.
"""
import argparse
import hashlib
import json
import os
import shutil
import sys

# The page's files, in the order a visit needs them; the variant with threads
# (in mt/) is kept as well, for a page that is cross-origin isolated.
GAME_FILES = ("washday.js", "washday.wasm", "washday.data",
              "mt/washday.js", "mt/washday.wasm", "mt/washday.data", "mt/washday.worker.js")
ART_FILES = ("icon-192.png", "icon-512.png", "icon-maskable-512.png",
             "splash-sky.jpg", "splash-logo.png")
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_COLOURS = {"theme": "#65befc", "background": "#b3e3ff"}


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode()
    if os.path.isfile(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


def manifest(colours):
    return json.dumps({
        "name": "Wash Day",
        "short_name": "Wash Day",
        "description": "Five short laundry games, played one after another.",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "theme_color": colours["theme"],
        "background_color": colours["background"],
        "categories": ["games"],
        "icons": [
            {"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png",
             "purpose": "maskable"},
        ],
    }, indent=2) + "\n"


SERVICE_WORKER = r"""// Keeps every file of this build of Wash Day for offline starts (written by
// scripts/web-finish-page.py). The cache is named for the build's contents: a
// new build fills a new cache whole, each file checked against its digest,
// takes over when the page next starts (index.html asks it to, before any
// game file loads) and then deletes the old cache. The saves live in
// IndexedDB, which this worker never touches.
'use strict';
const CACHE = 'washday-@HASH@';
const DIGESTS = @DIGESTS@;
const SCOPE = new URL(self.registration.scope);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), b => b.toString(16).padStart(2, '0')).join('');
}

async function keep(cache, name) {
  const url = new URL(name, SCOPE).href;
  // Revalidated with the server: a copy in the HTTP cache is reused only if current.
  const response = await fetch(url, {cache: 'no-cache', credentials: 'same-origin'});
  if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== DIGESTS[name]) throw new Error(name + ' is not the file of this build');
  await cache.put(url, response);
}

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(Object.keys(DIGESTS).map(name => keep(cache, name)));
    } catch (e) {
      // Half a build is never served: the next visit tries again.
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

self.addEventListener('message', event => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('washday-') && name !== CACHE) await caches.delete(name);
  })());
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return;
  let name = url.pathname.slice(SCOPE.pathname.length);
  if (request.mode === 'navigate' && name === '') name = 'index.html';
  if (!(name in DIGESTS)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(new URL(name, SCOPE).href);
    return kept || fetch(request);
  })());
});
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page")
    parser.add_argument("--art", help="the folder of the page's pictures (assets/WebPage)")
    parser.add_argument("--index", default=os.path.join(HERE, "..", "src", "engine", "platform",
                                                        "web", "index.html"),
                        help="the page's template (index.html with the colours to fill in)")
    args = parser.parse_args()
    page = os.path.abspath(args.page)
    if not os.path.isfile(os.path.join(page, "washday.js")):
        sys.exit(f"web-finish-page: no game in {page}: build it first (./web --build-only)")

    colours = dict(DEFAULT_COLOURS)
    if args.art:
        for name in ART_FILES:
            source = os.path.join(args.art, name)
            if not os.path.isfile(source):
                sys.exit(f"web-finish-page: {source} is missing (the art generator writes it)")
            target = os.path.join(page, name)
            with open(source, "rb") as f:
                write_if_changed(target, f.read())
        with open(os.path.join(args.art, "colours.json")) as f:
            colours.update(json.load(f))
    write_if_changed(os.path.join(page, "manifest.webmanifest"), manifest(colours))
    index = os.path.join(page, "index.html")
    with open(args.index, encoding="utf-8") as f:
        html = f.read()
    html = html.replace("@THEME_COLOUR@", colours["theme"])
    html = html.replace("@BACKGROUND_COLOUR@", colours["background"])
    write_if_changed(index, html)

    names = ["index.html", "manifest.webmanifest"]
    names += [n for n in ART_FILES + GAME_FILES if os.path.isfile(os.path.join(page, n))]
    digests = {}
    for name in names:
        with open(os.path.join(page, name), "rb") as f:
            digests[name] = hashlib.sha256(f.read()).hexdigest()
    build = hashlib.sha256("".join(f"{n}\0{d}\n" for n, d in sorted(digests.items()))
                           .encode()).hexdigest()[:16]
    worker = SERVICE_WORKER.replace("@HASH@", build).replace(
        "@DIGESTS@", json.dumps(digests, indent=2))
    write_if_changed(os.path.join(page, "sw.js"), worker)
    print(f"web-finish-page: {len(names)} files kept for offline starts, build {build}")


if __name__ == "__main__":
    main()
