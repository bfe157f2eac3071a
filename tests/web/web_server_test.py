"""The site server (tools/web_server.py): what it serves, how, and what it refuses."""

import contextlib
import gzip
import http.client
import io
import os
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
import web_server  # noqa: E402


class Served:
    """A server on a free port over a small site, with a secret beside (not inside) it."""

    def __init__(self, isolate=False):
        self.scratch = tempfile.TemporaryDirectory()
        top = self.scratch.name
        self.site = os.path.join(top, "site")
        os.makedirs(os.path.join(self.site, "data"))
        self.files = {
            "index.html": b"<!doctype html><title>site</title>" + b" " * 2000,
            "beatvolt.wasm": b"\0asm\1\0\0\0" + bytes(range(256)) * 40,
            "data/walkthrough.script": b"frames 1\n" * 100,
            "icon-192.png": b"\x89PNG not really" * 10,
        }
        for name, body in self.files.items():
            with open(os.path.join(self.site, name), "wb") as f:
                f.write(body)
        with open(os.path.join(top, "secret.txt"), "wb") as f:
            f.write(b"outside the site")
        os.symlink(os.path.join(top, "secret.txt"), os.path.join(self.site, "link.txt"))
        self.server = web_server.SiteServer(self.site, 0, isolate=isolate)
        self.thread = threading.Thread(target=self.server.serve_forever, args=(0.01,), daemon=True)
        self.thread.start()

    def request(self, path, method="GET", headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1])
        connection.putrequest(method, path, skip_accept_encoding=True)
        for name, value in (headers or {}).items():
            connection.putheader(name, value)
        connection.endheaders()
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def close(self):
        self.server.shutdown()
        self.server.server_close()
        self.scratch.cleanup()


class WebServerTest(unittest.TestCase):
    def setUp(self):
        self.served = Served()

    def tearDown(self):
        self.served.close()

    def test_nothing_outside_the_site_is_served(self):
        for path in ["/../secret.txt", "/%2e%2e/secret.txt", "/data/../../secret.txt",
                     "/data/%2e%2e%2f%2e%2e%2fsecret.txt", "//etc/passwd", "/..%5csecret.txt",
                     "/link.txt", "/index.html%00.png", "/%ff", "/missing.js"]:
            with self.subTest(path=path):
                response, body = self.served.request(path)
                self.assertEqual(response.status, 404)
                self.assertNotIn(b"outside", body)

    def test_files_go_out_with_their_type_and_whole(self):
        for path, name, kind in [
            ("/", "index.html", "text/html; charset=utf-8"),
            ("/index.html?script=data/walkthrough.script", "index.html", "text/html; charset=utf-8"),
            ("/beatvolt.wasm", "beatvolt.wasm", "application/wasm"),
            ("/data/walkthrough.script", "data/walkthrough.script", "text/plain; charset=utf-8"),
            ("/icon-192.png", "icon-192.png", "image/png"),
        ]:
            with self.subTest(path=path):
                response, body = self.served.request(path)
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Type"), kind)
                self.assertIsNone(response.getheader("Content-Encoding"))
                self.assertEqual(body, self.served.files[name])

    def test_gzip_only_when_accepted_and_worth_it(self):
        for accept, path, compressed in [
            ("gzip, deflate, br", "/beatvolt.wasm", True),
            ("br;q=1.0, gzip;q=0.8", "/index.html", True),
            ("*", "/data/walkthrough.script", True),
            ("gzip;q=0", "/beatvolt.wasm", False),
            ("gzip;q=nonsense", "/beatvolt.wasm", False),
            ("br", "/beatvolt.wasm", False),
            ("gzip", "/icon-192.png", False),
        ]:
            with self.subTest(accept=accept, path=path):
                response, body = self.served.request(path, headers={"Accept-Encoding": accept})
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Encoding") == "gzip", compressed)
                self.assertIn("Accept-Encoding", response.getheader("Vary"))
                original = self.served.files[path.lstrip("/")]
                self.assertEqual(gzip.decompress(body) if compressed else body, original)
                self.assertEqual(int(response.getheader("Content-Length")), len(body))
                if compressed:
                    self.assertLess(len(body), len(original))

    def test_a_precompressed_file_beside_is_sent_as_it_is(self):
        beside = os.path.join(self.served.site, "beatvolt.wasm.gz")
        with open(beside, "wb") as f:
            precompressed = gzip.compress(self.served.files["beatvolt.wasm"], mtime=0)
            f.write(precompressed)
        response, body = self.served.request("/beatvolt.wasm", headers={"Accept-Encoding": "gzip"})
        self.assertEqual(body, precompressed)
        # A stale one (older than the file) is not trusted.
        os.utime(beside, (1, 1))
        response, body = self.served.request("/beatvolt.wasm", headers={"Accept-Encoding": "gzip"})
        self.assertEqual(gzip.decompress(body), self.served.files["beatvolt.wasm"])

    def test_an_unchanged_file_revalidates_to_304_and_a_changed_one_does_not(self):
        response, _ = self.served.request("/index.html")
        self.assertEqual(response.getheader("Cache-Control"), "no-cache")
        etag = response.getheader("ETag")
        response, body = self.served.request("/index.html", headers={"If-None-Match": etag})
        self.assertEqual((response.status, body), (304, b""))
        # The compressed form is another representation: it has its own tag.
        response, _ = self.served.request("/index.html", headers={"If-None-Match": etag,
                                                                   "Accept-Encoding": "gzip"})
        self.assertEqual(response.status, 200)
        with open(os.path.join(self.served.site, "index.html"), "ab") as f:
            f.write(b"<!-- rebuilt -->")
        response, body = self.served.request("/index.html", headers={"If-None-Match": etag})
        self.assertEqual(response.status, 200)
        self.assertTrue(body.endswith(b"<!-- rebuilt -->"))

    def test_head_has_the_headers_and_no_body(self):
        response, body = self.served.request("/beatvolt.wasm", method="HEAD")
        self.assertEqual(response.status, 200)
        self.assertEqual(body, b"")
        self.assertEqual(int(response.getheader("Content-Length")),
                         len(self.served.files["beatvolt.wasm"]))

    def test_other_methods_are_refused(self):
        for method in ["POST", "PUT", "DELETE"]:
            with self.subTest(method=method):
                response, _ = self.served.request("/index.html", method=method)
                self.assertEqual(response.status, 501)

    def test_isolation_headers_only_when_asked(self):
        response, _ = self.served.request("/")
        self.assertIsNone(response.getheader("Cross-Origin-Opener-Policy"))
        isolated = Served(isolate=True)
        try:
            response, _ = isolated.request("/")
            self.assertEqual(response.getheader("Cross-Origin-Opener-Policy"), "same-origin")
            self.assertEqual(response.getheader("Cross-Origin-Embedder-Policy"), "require-corp")
        finally:
            isolated.close()


class CommandLineTest(unittest.TestCase):
    def test_bad_arguments_say_what_and_fail(self):
        with tempfile.TemporaryDirectory() as empty, tempfile.TemporaryDirectory() as site:
            open(os.path.join(site, "index.html"), "w").close()
            for argv, message in [([empty], "no index.html"),
                                  (["--port", "70000", site], "--port 70000: not a port")]:
                with self.subTest(argv=argv):
                    err = io.StringIO()
                    with contextlib.redirect_stderr(err):
                        status = web_server.main(argv)
                    self.assertEqual(status, 2)
                    self.assertIn(message, err.getvalue())


if __name__ == "__main__":
    unittest.main()
