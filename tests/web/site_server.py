"""Serves a built site folder on 127.0.0.1 at a free port, in a thread, for the browser tests.

The standard library's handler guesses types from the system's table, which may not know .wasm or
.data: without application/wasm the browser refuses to compile the module while it downloads.
"""

from __future__ import annotations

import functools
import http.server
import importlib.util
import os
import pathlib
import threading


def _served_types() -> dict:
    """The types the players' server (platform/web/serve.py) names: the tests serve as it does."""
    path = pathlib.Path(__file__).resolve().parents[2] / "platform" / "web" / "serve.py"
    found = importlib.util.spec_from_file_location("meadowrun_serve", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.TYPES


TYPES = _served_types()


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

    def log_message(self, format, *args):  # the tests' output is one line per test
        self.server.requests.append(self.requestline)

    def send_head(self):
        # A browser asks for a tab icon of its own accord; a site without one is not at fault.
        if self.path.split("?")[0] == "/favicon.ico" and not os.path.exists(
                os.path.join(self.directory, "favicon.ico")):
            self.send_response(204)
            self.end_headers()
            return None
        return super().send_head()

    def end_headers(self):
        # every load is a fresh download: the load-time figures are a first visit's
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class SiteServer:
    """with SiteServer(folder) as server: server.url is http://127.0.0.1:PORT/"""

    def __init__(self, folder: str):
        if not os.path.isfile(os.path.join(folder, "index.html")):
            raise FileNotFoundError(f"{folder} holds no index.html: is it a built site?")
        self.folder = os.path.abspath(folder)
        handler = functools.partial(_Handler, directory=self.folder)
        self._httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._httpd.daemon_threads = True
        self._httpd.requests = []
        self.port = self._httpd.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self._thread = threading.Thread(target=self._httpd.serve_forever, name="site-server", daemon=True)

    @property
    def requests(self) -> list[str]:
        return self._httpd.requests

    def __enter__(self) -> "SiteServer":
        self._thread.start()
        return self

    def __exit__(self, *exc) -> None:
        self._httpd.shutdown()
        self._httpd.server_close()
