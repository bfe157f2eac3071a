#!/usr/bin/env python3
"""Serves one folder (the web build's site) on 127.0.0.1 for a browser on this machine.

    python3 tools/web_server.py [--port N] [--isolate] SITE_DIR

Only GET and HEAD; nothing outside SITE_DIR is ever read (a symlink leading out is refused too).
Text, scripts, WebAssembly and data go out gzip-compressed when the browser accepts it: a `NAME.gz`
beside the file when one is there and not older, else compressed once and kept in memory. Every
answer carries an ETag and `Cache-Control: no-cache`, so a reload (and the service worker's
update check) costs a 304 when nothing changed. `--isolate` adds the cross-origin isolation
headers that WebAssembly threads need. Port 0 picks a free port; the first line printed is the URL.
`--until-stdin-closes` lets a test's server end with the test, however the test ends.
"""

import argparse
import gzip
import hashlib
import http.server
import os
import signal
import sys
import threading
import urllib.parse

CONTENT_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".script": "text/plain; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
    ".toml": "text/plain; charset=utf-8",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".wav": "audio/wav",
    ".ttf": "font/ttf",
}
# Already compressed formats gain nothing from gzip.
UNCOMPRESSED = {".png", ".ico"}


def content_type(path):
    return CONTENT_TYPES.get(os.path.splitext(path)[1].lower(), "application/octet-stream")


def accepts_gzip(header):
    for item in (header or "").split(","):
        name, _, params = item.strip().partition(";")
        if name.strip().lower() in ("gzip", "*"):
            q = params.strip().lower()
            if not q.startswith("q="):
                return True
            try:
                return float(q[2:]) > 0
            except ValueError:
                return False
    return False


def resolve(root, url_path):
    """The file under root that url_path names, or None when it names nothing there."""
    path = urllib.parse.unquote(urllib.parse.urlsplit(url_path).path, errors="strict")
    if "\0" in path or "\\" in path:
        return None
    parts = [part for part in path.split("/") if part not in ("", ".")]
    if ".." in parts:
        return None
    candidate = os.path.realpath(os.path.join(root, *parts))
    if os.path.commonpath([root, candidate]) != root:
        return None
    if os.path.isdir(candidate):
        candidate = os.path.join(candidate, "index.html")
    return candidate if os.path.isfile(candidate) else None


class GzipCache:
    """Compressed bodies by (path, size, mtime), so each file is compressed once per change."""

    def __init__(self):
        self._lock = threading.Lock()
        self._bodies = {}

    def body(self, path, stat):
        beside = path + ".gz"
        try:
            if os.stat(beside).st_mtime >= stat.st_mtime:
                with open(beside, "rb") as f:
                    return f.read()
        except OSError:
            pass
        key = (path, stat.st_size, stat.st_mtime_ns)
        with self._lock:
            if key not in self._bodies:
                with open(path, "rb") as f:
                    self._bodies[key] = gzip.compress(f.read(), compresslevel=9, mtime=0)
            return self._bodies[key]


class SiteHandler(http.server.BaseHTTPRequestHandler):
    server_version = "beatvolt-web"
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self._answer(send_body=True)

    def do_HEAD(self):
        self._answer(send_body=False)

    def _answer(self, send_body):
        try:
            path = resolve(self.server.root, self.path)
        except UnicodeDecodeError:
            path = None
        if path is None:
            self._plain(404, "not found\n", send_body)
            return
        stat = os.stat(path)
        etag = '"%s"' % hashlib.sha1(f"{stat.st_size}:{stat.st_mtime_ns}".encode()).hexdigest()[:16]
        compress = (os.path.splitext(path)[1].lower() not in UNCOMPRESSED and
                    accepts_gzip(self.headers.get("Accept-Encoding")))
        if compress:
            etag = etag[:-1] + '-gz"'
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self._common_headers(etag)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if compress:
            body = self.server.gzip_cache.body(path, stat)
        else:
            with open(path, "rb") as f:
                body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", content_type(path))
        if compress:
            self.send_header("Content-Encoding", "gzip")
        self._common_headers(etag)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def _common_headers(self, etag):
        self.send_header("ETag", etag)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        if self.server.isolate:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")

    def _plain(self, status, text, send_body):
        body = text.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if send_body:
            self.wfile.write(body)

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


class SiteServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, root, port, isolate=False, verbose=False):
        super().__init__(("127.0.0.1", port), SiteHandler)
        self.root = os.path.realpath(root)
        self.isolate = isolate
        self.verbose = verbose
        self.gzip_cache = GzipCache()

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.server_address[1]


def wait_for_end_of_input(then):
    # Unbuffered: a buffered reader's lock would hold up the interpreter's exit.
    while os.read(0, 4096):
        pass
    then()


def main(argv):
    parser = argparse.ArgumentParser(description="Serve the web build's site on 127.0.0.1.")
    parser.add_argument("site", help="the folder to serve (build/web/site)")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--isolate", action="store_true",
                        help="send the cross-origin isolation headers (WebAssembly threads)")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    parser.add_argument("--until-stdin-closes", action="store_true",
                        help="stop when standard input ends (when the program that started it does)")
    args = parser.parse_args(argv)
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        print(f"web_server: {args.site}: no index.html (build the site first)", file=sys.stderr)
        return 2
    if not 0 <= args.port <= 65535:
        print(f"web_server: --port {args.port}: not a port (0 to 65535)", file=sys.stderr)
        return 2
    try:
        server = SiteServer(args.site, args.port, args.isolate, verbose=not args.quiet)
    except OSError as error:
        print(f"web_server: 127.0.0.1:{args.port}: {error.strerror}", file=sys.stderr)
        return 1
    stop = lambda *_: threading.Thread(target=server.shutdown).start()
    signal.signal(signal.SIGTERM, stop)
    if args.until_stdin_closes:
        threading.Thread(target=wait_for_end_of_input, args=(stop,), daemon=True).start()
    print(server.url, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
