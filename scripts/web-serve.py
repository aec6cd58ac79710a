#!/usr/bin/env python3
"""Serves the browser build (build/web) on 127.0.0.1.

    scripts/web-serve.py [--port 8080] [--dir build/web] [--no-isolation]

The page is sent cross-origin isolated (COOP/COEP), which is what lets a build
with threads share its memory with workers; --no-isolation leaves those
headers out, to see the page as a plain web host would serve it. Only the
page's own files are served, never the rest of the build folder. Responses
are compressed with gzip when the browser accepts it, as a web host would,
and carry an ETag and Last-Modified, so a browser that has a file asks
whether it changed and gets "304 Not Modified" when it did not.
"""
import argparse
import email.utils
import gzip
import hashlib
import http.server
import os
import sys

PAGE_FILES = {
    "index.html": "text/html; charset=utf-8",
    "washday.js": "text/javascript",
    "washday.wasm": "application/wasm",
    "washday.data": "application/octet-stream",
    "washday.worker.js": "text/javascript",
    "sw.js": "text/javascript",
    "manifest.webmanifest": "application/manifest+json",
    "icon-192.png": "image/png",
    "icon-512.png": "image/png",
    "icon-maskable-512.png": "image/png",
    "splash-sky.jpg": "image/jpeg",
    "splash-logo.png": "image/png",
}
# Already compressed: sent as they are.
PACKED = (".png", ".jpg")


def make_handler(root, isolated):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        cache = {}

        def log_message(self, fmt, *args):
            pass  # quiet: the page's console is the place to look

        def do_HEAD(self):
            self.respond(send_body=False)

        def do_GET(self):
            self.respond(send_body=True)

        def respond(self, send_body):
            name = self.path.split("?", 1)[0].lstrip("/") or "index.html"
            sub = ""
            if name.startswith("mt/"):  # the build with threads, when there is one
                sub, name = "mt", name[3:]
            path = os.path.join(root, sub, name)
            if name not in PAGE_FILES or not os.path.isfile(path):
                sys.stderr.write(f"web-serve: not found: {self.path}\n")
                self.send_error(404)
                return
            mtime = os.path.getmtime(path)
            key = (path, mtime)
            if key not in self.cache:
                with open(path, "rb") as f:
                    raw = f.read()
                packed = None if name.endswith(PACKED) else gzip.compress(raw, 6)
                self.cache[key] = (raw, packed, 'W/"%s"' % hashlib.sha256(raw).hexdigest()[:32])
            raw, packed, etag = self.cache[key]
            body, encoding = raw, None
            if packed is not None and "gzip" in self.headers.get("Accept-Encoding", ""):
                body, encoding = packed, "gzip"
            # A browser that holds the current copy is told so (304) instead of
            # sent the file again; every use asks first (no-cache), as the page's
            # files keep their names from build to build.
            fresh = etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
            self.send_response(304 if fresh else 200)
            self.send_header("Content-Type", PAGE_FILES[name])
            self.send_header("Cache-Control", "no-cache")
            self.send_header("ETag", etag)
            self.send_header("Last-Modified", email.utils.formatdate(mtime, usegmt=True))
            self.send_header("Vary", "Accept-Encoding")
            if fresh:
                send_body = False
                self.send_header("Content-Length", "0")
            else:
                self.send_header("Content-Length", str(len(body)))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            if isolated:
                self.send_header("Cross-Origin-Opener-Policy", "same-origin")
                self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
                self.send_header("Cross-Origin-Resource-Policy", "same-origin")
            self.end_headers()
            if send_body:
                self.wfile.write(body)

    return Handler


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--dir", default=os.path.join(here, "..", "build", "web"))
    parser.add_argument("--no-isolation", action="store_true")
    args = parser.parse_args()
    root = os.path.abspath(args.dir)
    if not os.path.isfile(os.path.join(root, "index.html")):
        sys.exit(f"web-serve: no page in {root}: run ./web first")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port),
                                             make_handler(root, not args.no_isolation))
    print(f"Wash Day is served at http://127.0.0.1:{server.server_port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
