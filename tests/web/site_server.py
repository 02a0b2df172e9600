"""Serves a built site folder on 127.0.0.1 at a free port, in a thread, for the browser tests.

The tests meet the site as a player does: through the players' server (platform/web/serve.py), its
types, its answers to files that are not there and its headers. Only two things differ: nothing is
logged to the terminal (the tests' output is one line per test), and every answer is fresh, so
that each load is a first visit's.
"""

from __future__ import annotations

import functools
import http.server
import importlib.util
import os
import pathlib
import threading


def _players_server():
    path = pathlib.Path(__file__).resolve().parents[2] / "platform" / "web" / "serve.py"
    found = importlib.util.spec_from_file_location("meadowrun_serve", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


serve = _players_server()
TYPES = serve.TYPES


class _Handler(serve.Handler):
    def log_message(self, format, *args):
        self.server.requests.append(self.requestline)

    def cache_control(self) -> str:
        return "no-store"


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
