#!/usr/bin/env python3
"""The browser build's downloads (engine/services/WebFetch.cpp) against a real local server.

    tests/web/fetch_check.py [--keep DIR]

Builds tests/web/fetch/WebFetchCheck.cpp with emscripten for node, serves its answers on 127.0.0.1
and checks each case: a text, an HTTP error, a redirect, answers over the size cap (declared and
streamed), an answer that is not text, no answer within the connect timeout, a body slower than the
total timeout, a refused address and a cancel. Exit status 1 when any case is wrong.
"""

import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, body, status=200, length=True):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Access-Control-Allow-Origin", "*")
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        try:
            self.answer()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up, as some cases mean it to

    def answer(self):
        p = self.path
        if p == "/text":
            self.send_body("Meadow privacy text — ünïcödé".encode())
        elif p == "/redirect":
            self.send_response(302)
            self.send_header("Location", "/text")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif p == "/big":
            self.send_body(b"x" * 5000)
        elif p == "/big-chunked":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for _ in range(50):  # 50 KB unless the client stops reading
                chunk = b"y" * 1024
                self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
                self.wfile.flush()
                time.sleep(0.01)
            self.wfile.write(b"0\r\n\r\n")
        elif p == "/binary":
            self.send_body(b"ab\x00cd")
        elif p == "/slow-headers":
            time.sleep(2.0)
            self.send_body(b"late")
        elif p == "/slow-body":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", "20")
            self.end_headers()
            for _ in range(20):
                self.wfile.write(b"z")
                self.wfile.flush()
                time.sleep(0.1)
        else:
            self.send_body(b"no such page", status=404)


EXPECTED = {
    "text": ("ok", "Meadow privacy text"),
    "missing": ("error", "the server answered 404"),
    "redirected": ("ok", "Meadow privacy text"),
    "declared_too_large": ("error", "the answer is larger than 1000 bytes"),
    "streamed_too_large": ("error", "the answer is larger than 1000 bytes"),
    "binary": ("error", "the answer is not text"),
    "no_answer": ("error", "no answer within 400 ms"),
    "too_slow": ("error", "the download took longer than 600 ms"),
    "refused_scheme": ("error", "only http and https addresses are fetched"),
    "cancelled": ("error", "the download was cancelled"),
}


def main():
    keep = sys.argv[2] if len(sys.argv) > 2 and sys.argv[1] == "--keep" else None
    work = keep or tempfile.mkdtemp(prefix="mr-fetch-")
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    out = os.path.join(work, "fetch_check.js")
    build = ["em++", "-std=c++20", "-O1", "-fwasm-exceptions", "-I" + REPO,
             os.path.join(REPO, "tests/web/fetch/WebFetchCheck.cpp"),
             os.path.join(REPO, "engine/services/Web.cpp"), os.path.join(REPO, "engine/services/WebFetch.cpp"),
             "-sENVIRONMENT=node", "-sSINGLE_FILE=1", "-sEXIT_RUNTIME=1",
             "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$stringToNewUTF8", "-sEXPORTED_FUNCTIONS=_main,_malloc,_free",
             "-o", out]
    r = subprocess.run(build, env=env, capture_output=True, text=True)
    if r.returncode != 0:
        print("fetch_check: the check does not build:\n" + r.stderr[-3000:])
        return 1
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    httpd.daemon_threads = True
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{httpd.server_address[1]}"
    try:
        # node's own fetch is the browser's here; the wasm is inside the .js, so nothing else is fetched.
        r = subprocess.run(["node", out, base], env=env, capture_output=True, text=True, timeout=60)
    finally:
        httpd.shutdown()
        if not keep:
            shutil.rmtree(work, ignore_errors=True)
    seen = {}
    for line in r.stdout.splitlines():
        name, _, rest = line.partition(" ")
        seen[name] = rest
    failed = 0
    for name, (kind, text) in EXPECTED.items():
        got = seen.get(name, "(no line)")
        ok = got.startswith(kind) and text in got
        failed += not ok
        print(f"{name:20} {'PASS' if ok else 'FAIL'}  {got}")
    running = seen.get("running", "?")
    if running != "0":
        failed += 1
        print(f"{'running':20} FAIL  {running} downloads still counted as running")
    if r.returncode != 0:
        failed += 1
        print(f"node exited with {r.returncode}: {r.stderr[-2000:]}")
    print(f"{len(EXPECTED) - failed if failed <= len(EXPECTED) else 0} of {len(EXPECTED)} download cases right")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
