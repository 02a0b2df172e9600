#!/usr/bin/env python3
"""Serves a built Meadow Run site folder over http, for scripts/web.

    serve.py DIR [--host 127.0.0.1] [--port 8080]

Standard library only. The types are named here, not guessed from the system's table, which may not
know .wasm: without application/wasm a browser will not compile the module while it downloads. Only
files inside DIR are served (the standard handler resolves the path inside its folder), and on
127.0.0.1 unless another address is asked for on purpose.

The site comes precompressed (scripts/web writes NAME.br and NAME.gz beside NAME): a browser that
accepts brotli or gzip gets that file's bytes with Content-Encoding and NAME's own type, and every
answer for a file that has such a variant says Vary: Accept-Encoding, so that no cache between hands
one browser's encoding to another.
"""

import argparse
import email.utils
import functools
import http.server
import os
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".css": "text/css",
    ".png": "image/png",
    ".ttf": "font/ttf",
    ".otf": "font/otf",
    ".woff2": "font/woff2",
    ".ico": "image/x-icon",
    ".webmanifest": "application/manifest+json",
}


# The encodings a site may carry, best first, with the suffix of their files.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    allowed = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q="):
            try:
                if float(q[2:]) == 0:
                    continue
            except ValueError:
                continue
        if name.strip():
            allowed.add(name.strip().lower())
    return allowed


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?")[0].endswith("/"):
                return super().send_head()  # the standard handler's redirect to DIR/
            path = os.path.join(path, "index.html")
        variants = [(name, path + suffix) for name, suffix in ENCODINGS if os.path.isfile(path + suffix)]
        if not os.path.isfile(path) or not variants:
            return super().send_head()
        allowed = accepted(self.headers.get("Accept-Encoding"))
        chosen = next(((name, file) for name, file in variants if name in allowed), None)
        if chosen is None:
            self._vary = True
            return super().send_head()
        name, file = chosen
        f = open(file, "rb")
        try:
            st = os.fstat(f.fileno())
            since = self.headers.get("If-Modified-Since")
            if since and "If-None-Match" not in self.headers:
                try:
                    unchanged = int(st.st_mtime) <= email.utils.parsedate_to_datetime(since).timestamp()
                except (TypeError, ValueError, OverflowError, IndexError):
                    unchanged = False
                if unchanged:
                    f.close()
                    self.send_response(304)
                    self._vary = True
                    self.end_headers()
                    return None
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", name)
            self.send_header("Content-Length", str(st.st_size))
            self.send_header("Last-Modified", email.utils.formatdate(st.st_mtime, usegmt=True))
            self._vary = True
            self.end_headers()
            return f
        except BaseException:
            f.close()
            raise

    def cache_control(self):
        # A rebuilt game must not meet last build's files in the browser's cache.
        return "no-cache"

    def end_headers(self):
        self.send_header("Cache-Control", self.cache_control())
        if getattr(self, "_vary", False):
            self.send_header("Vary", "Accept-Encoding")
            self._vary = False
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404, "No listing here")
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("site", help="the built site folder")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=8080, help="port (default 8080)")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        print(f"serve: {args.site} holds no index.html", file=sys.stderr)
        return 2
    handler = functools.partial(Handler, directory=os.path.abspath(args.site))
    try:
        httpd = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    except OSError as e:
        print(f"serve: cannot listen on {args.host}:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    host = "127.0.0.1" if args.host in ("", "0.0.0.0") else args.host
    print(f"Meadow Run is served at http://{host}:{httpd.server_address[1]}/ (Ctrl+C stops)", file=sys.stderr)
    if args.host == "0.0.0.0":
        print("  listening on every network address: a phone on the same network opens "
              f"http://<this machine's address>:{httpd.server_address[1]}/", file=sys.stderr)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        httpd.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
