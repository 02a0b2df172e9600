"""A small client of Chromium's DevTools protocol, on Python's standard library alone.

It starts Debian's chromium headless with the flags under which it renders WebGL2 in software, opens
the page target and speaks the WebSocket protocol itself, so the browser tests and the benchmark need
nothing installed beyond chromium and a python3.

    with Chromium() as browser:
        page = browser.page
        page.navigate("http://127.0.0.1:8080/")
        print(page.evaluate("1 + 1"))

Every wait has a timeout and fails with a message naming what it waited for. Chromium and its
profile folder are gone when the `with` block ends, also when it ends with an exception.
"""

from __future__ import annotations

import base64
import hashlib
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.parse
import urllib.request
from collections import deque
from typing import Any, Callable


class DevToolsError(RuntimeError):
    """The browser or the protocol failed: the message says what was being done."""


class WaitTimeout(DevToolsError):
    """A wait ran out of time: the message names what was awaited."""


# ---------------------------------------------------------------------------------------------
# WebSocket (RFC 6455), client side
# ---------------------------------------------------------------------------------------------

_WS_GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
_OP_CONT, _OP_TEXT, _OP_BINARY, _OP_CLOSE, _OP_PING, _OP_PONG = 0x0, 0x1, 0x2, 0x8, 0x9, 0xA


class WebSocketClosed(DevToolsError):
    pass


class WebSocket:
    """One client connection: text messages out (masked, as a client must), whole messages in."""

    def __init__(self, url: str, timeout: float = 10.0):
        parts = urllib.parse.urlsplit(url)
        if parts.scheme != "ws":
            raise DevToolsError(f"only ws:// addresses are spoken here, not {url!r}")
        host, port = parts.hostname or "127.0.0.1", parts.port or 80
        path = parts.path + (f"?{parts.query}" if parts.query else "")
        self._sock = socket.create_connection((host, port), timeout=timeout)
        self._sock.settimeout(None)
        self._send_lock = threading.Lock()
        self._buffer = bytearray()
        key = base64.b64encode(os.urandom(16)).decode()
        request = (
            f"GET {path} HTTP/1.1\r\n"
            f"Host: {host}:{port}\r\n"
            "Upgrade: websocket\r\n"
            "Connection: Upgrade\r\n"
            f"Sec-WebSocket-Key: {key}\r\n"
            "Sec-WebSocket-Version: 13\r\n\r\n"
        )
        self._sock.sendall(request.encode())
        self._sock.settimeout(timeout)
        try:
            head = self._read_until(b"\r\n\r\n")
        except socket.timeout:
            raise WaitTimeout(f"no WebSocket handshake answer from {url} within {timeout} s") from None
        self._sock.settimeout(None)
        lines = head.decode("latin-1").split("\r\n")
        if not lines[0].startswith("HTTP/1.1 101"):
            raise DevToolsError(f"WebSocket handshake with {url} refused: {lines[0]!r}")
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        expected = base64.b64encode(hashlib.sha1((key + _WS_GUID).encode()).digest()).decode()
        if headers.get("sec-websocket-accept") != expected:
            raise DevToolsError(f"WebSocket handshake with {url}: wrong Sec-WebSocket-Accept")

    def _read_until(self, marker: bytes) -> bytes:
        while marker not in self._buffer:
            chunk = self._sock.recv(65536)
            if not chunk:
                raise WebSocketClosed("the connection closed during the handshake")
            self._buffer += chunk
        head, _, rest = bytes(self._buffer).partition(marker)
        self._buffer = bytearray(rest)
        return head

    def _read_exact(self, n: int) -> bytes:
        while len(self._buffer) < n:
            chunk = self._sock.recv(max(65536, n - len(self._buffer)))
            if not chunk:
                raise WebSocketClosed("the browser closed the DevTools connection")
            self._buffer += chunk
        data = bytes(self._buffer[:n])
        del self._buffer[:n]
        return data

    def _send_frame(self, opcode: int, payload: bytes) -> None:
        header = bytearray([0x80 | opcode])
        n = len(payload)
        if n < 126:
            header.append(0x80 | n)
        elif n < 1 << 16:
            header.append(0x80 | 126)
            header += struct.pack("!H", n)
        else:
            header.append(0x80 | 127)
            header += struct.pack("!Q", n)
        mask = os.urandom(4)
        header += mask
        masked = bytes(b ^ mask[i & 3] for i, b in enumerate(payload)) if n < 4096 else _mask_fast(payload, mask)
        with self._send_lock:
            self._sock.sendall(bytes(header) + masked)

    def send_text(self, text: str) -> None:
        self._send_frame(_OP_TEXT, text.encode("utf-8"))

    def receive(self) -> str:
        """The next whole data message, its fragments joined; answers pings on the way."""
        parts: list[bytes] = []
        message_opcode = None
        while True:
            b0, b1 = self._read_exact(2)
            fin, opcode = b0 & 0x80, b0 & 0x0F
            n = b1 & 0x7F
            if n == 126:
                (n,) = struct.unpack("!H", self._read_exact(2))
            elif n == 127:
                (n,) = struct.unpack("!Q", self._read_exact(8))
            mask = self._read_exact(4) if b1 & 0x80 else None
            payload = self._read_exact(n)
            if mask:
                payload = _mask_fast(payload, mask)
            if opcode == _OP_PING:
                self._send_frame(_OP_PONG, payload)
                continue
            if opcode == _OP_PONG:
                continue
            if opcode == _OP_CLOSE:
                raise WebSocketClosed("the browser closed the DevTools connection")
            if opcode in (_OP_TEXT, _OP_BINARY):
                message_opcode, parts = opcode, [payload]
            elif opcode == _OP_CONT and message_opcode is not None:
                parts.append(payload)
            else:
                raise DevToolsError(f"unexpected WebSocket frame (opcode {opcode})")
            if fin:
                return b"".join(parts).decode("utf-8", errors="replace")

    def close(self) -> None:
        try:
            self._send_frame(_OP_CLOSE, struct.pack("!H", 1000))
        except OSError:
            pass
        try:
            self._sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self._sock.close()


def _mask_fast(payload: bytes, mask: bytes) -> bytes:
    # XOR four bytes at a time through one big integer: a screenshot's megabytes in milliseconds.
    n = len(payload)
    repeated = (mask * (n // 4 + 1))[:n]
    return (int.from_bytes(payload, "little") ^ int.from_bytes(repeated, "little")).to_bytes(n, "little")


# ---------------------------------------------------------------------------------------------
# The protocol session of one page target
# ---------------------------------------------------------------------------------------------


class Page:
    """The DevTools session of one tab: commands with replies matched by id, and its events."""

    def __init__(self, ws_url: str):
        self._ws = WebSocket(ws_url)
        self._next_id = 0
        self._cond = threading.Condition()
        self._replies: dict[int, dict] = {}
        self._events: deque[tuple[int, dict]] = deque(maxlen=10000)  # (sequence number, event)
        self._event_count = 0
        self._listeners: list[Callable[[str, dict], None]] = []
        self._closed: Exception | None = None
        self.console: list[str] = []  # every console message and uncaught exception, as text
        self.errors: list[str] = []  # the console errors and exceptions among them
        self.warnings: list[str] = []  # the warnings among them, as their console lines
        self._reader = threading.Thread(target=self._read_loop, name="devtools-reader", daemon=True)
        self._reader.start()

    # -- plumbing --

    def _read_loop(self) -> None:
        try:
            while True:
                message = json.loads(self._ws.receive())
                if "id" in message:
                    with self._cond:
                        self._replies[message["id"]] = message
                        self._cond.notify_all()
                    continue
                method, params = message.get("method", ""), message.get("params", {})
                self._record_console(method, params)
                for listener in list(self._listeners):
                    try:
                        listener(method, params)
                    except Exception as e:  # a listener's fault must not end the session
                        self.console.append(f"[test] an event listener failed on {method}: {e}")
                with self._cond:
                    self._events.append((self._event_count, message))
                    self._event_count += 1
                    self._cond.notify_all()
        except Exception as e:  # the connection's end or a fault: every waiter hears of it
            with self._cond:
                self._closed = e
                self._cond.notify_all()

    def _record_console(self, method: str, params: dict) -> None:
        if method == "Runtime.consoleAPICalled":
            text = " ".join(_remote_text(a) for a in params.get("args", []))
            level = params.get("type", "log")
            self.console.append(f"[{level}] {text}")
            if level in ("error", "assert"):
                self.errors.append(text)
            elif level == "warning":
                self.warnings.append(self.console[-1])
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            exc = details.get("exception", {})
            text = exc.get("description") or details.get("text", "exception")
            self.console.append(f"[exception] {text}")
            self.errors.append(text)
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            text = entry.get("text", "")
            if entry.get("url"):
                text += f" ({entry['url']})"
            self.console.append(f"[{entry.get('source', 'log')} {entry.get('level', '')}] {text}")
            if entry.get("level") == "error":
                self.errors.append(text)
            elif entry.get("level") == "warning":
                self.warnings.append(self.console[-1])

    def add_listener(self, listener: Callable[[str, dict], None]) -> None:
        """Calls listener(method, params) for each event, on the reader thread."""
        self._listeners.append(listener)

    def send(self, method: str, params: dict | None = None, timeout: float = 30.0) -> dict:
        """Sends one command and returns its result; a protocol error raises DevToolsError."""
        with self._cond:
            self._next_id += 1
            ident = self._next_id
        self._ws.send_text(json.dumps({"id": ident, "method": method, "params": params or {}}))
        deadline = time.monotonic() + timeout
        with self._cond:
            while ident not in self._replies:
                if self._closed is not None:
                    raise DevToolsError(f"{method}: the DevTools connection ended ({self._closed})")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise WaitTimeout(f"no reply to {method} within {timeout} s")
                self._cond.wait(left)
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise DevToolsError(f"{method}: {reply['error'].get('message')} {reply['error'].get('data', '')}".strip())
        return reply.get("result", {})

    def wait_event(self, method: str, what: str, predicate: Callable[[dict], bool] | None = None,
                   timeout: float = 30.0, since: int = 0) -> dict:
        """The first event `method` (params passing predicate) from the mark `since` on."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                for seq, message in self._events:
                    if seq >= since and message.get("method") == method and (predicate is None or predicate(message.get("params", {}))):
                        return message.get("params", {})
                if self._closed is not None:
                    raise DevToolsError(f"waiting for {what}: the DevTools connection ended ({self._closed})")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise WaitTimeout(f"{what} did not happen within {timeout} s")
                self._cond.wait(left)

    def event_mark(self) -> int:
        """A mark for wait_event's `since`: only events after this moment count."""
        with self._cond:
            return self._event_count

    def close(self) -> None:
        self._ws.close()

    # -- what the tests use --

    def enable(self) -> None:
        for domain in ("Page", "Runtime", "Log"):
            self.send(f"{domain}.enable")

    def set_mobile_viewport(self, width: int = 540, height: int = 960, scale: float = 1.0) -> None:
        """A phone's screen of width x height CSS pixels, with touch input: portrait, or held
        sideways when it is wider than tall."""
        turned = width > height
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": True,
                   "screenWidth": width, "screenHeight": height,
                   "screenOrientation": {"type": "landscapePrimary" if turned else "portraitPrimary",
                                         "angle": 90 if turned else 0}})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def add_script_on_new_document(self, source: str) -> None:
        """Runs source in every document this tab loads, before the page's own scripts."""
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def evaluate(self, expression: str, await_promise: bool = False, timeout: float = 30.0) -> Any:
        """The value of a JavaScript expression in the page (by value); a thrown error raises."""
        result = self.send("Runtime.evaluate",
                           {"expression": expression, "awaitPromise": await_promise, "returnByValue": True,
                            "timeout": int(timeout * 1000)},
                           timeout=timeout + 5)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text", "")
            raise DevToolsError(f"evaluating {_short(expression)}: {text}")
        return result.get("result", {}).get("value")

    def wait_for(self, expression: str, what: str, timeout: float = 30.0, interval: float = 0.05) -> Any:
        """Polls a JavaScript expression until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        last_error = None
        while True:
            try:
                value = self.evaluate(expression, timeout=max(1.0, deadline - time.monotonic()))
                if value:
                    return value
            except WaitTimeout:
                raise
            except DevToolsError as e:  # a page between documents: keep asking
                last_error = e
            if time.monotonic() >= deadline:
                raise WaitTimeout(f"{what} did not happen within {timeout} s"
                                  + (f" (last error: {last_error})" if last_error else ""))
            time.sleep(interval)

    def navigate(self, url: str, timeout: float = 30.0) -> None:
        """Goes to url and returns once its load event has fired."""
        mark = self.event_mark()
        result = self.send("Page.navigate", {"url": url}, timeout=timeout)
        if result.get("errorText"):
            raise DevToolsError(f"navigating to {url}: {result['errorText']}")
        self.wait_event("Page.loadEventFired", f"the load of {url}", timeout=timeout, since=mark)

    def reload(self, timeout: float = 30.0) -> None:
        """Reloads the page (as a player's pull-to-refresh does) and waits for its load event."""
        mark = self.event_mark()
        self.send("Page.reload", {"ignoreCache": False}, timeout=timeout)
        self.wait_event("Page.loadEventFired", "the reloaded page's load", timeout=timeout, since=mark)

    def screenshot(self, clip: dict | None = None) -> bytes:
        """A PNG of the viewport, or of clip {x, y, width, height} in CSS pixels."""
        params: dict[str, Any] = {"format": "png", "captureBeyondViewport": False}
        if clip:
            params["clip"] = dict(clip, scale=clip.get("scale", 1))
        return base64.b64decode(self.send("Page.captureScreenshot", params, timeout=60)["data"])

    def element_rect(self, selector: str) -> dict:
        """The CSS-pixel box {x, y, width, height} of the first element matching selector."""
        rect = self.evaluate(
            f"(() => {{ const e = document.querySelector({json.dumps(selector)}); if (!e) return null;"
            " const r = e.getBoundingClientRect(); return {x: r.x, y: r.y, width: r.width, height: r.height}; })()")
        if not rect:
            raise DevToolsError(f"the page has no element {selector!r}")
        return rect

    def _touch(self, kind: str, points: list[tuple[float, float]]) -> None:
        self.send("Input.dispatchTouchEvent",
                  {"type": kind,
                   "touchPoints": [{"x": x, "y": y, "id": 0, "radiusX": 4, "radiusY": 4, "force": 1}
                                   for x, y in points]})

    def swipe(self, x0: float, y0: float, x1: float, y1: float, duration: float = 0.15, steps: int = 6) -> None:
        """A finger's stroke from (x0, y0) to (x1, y1) in CSS pixels over `duration` seconds."""
        self._touch("touchStart", [(x0, y0)])
        for i in range(1, steps + 1):
            time.sleep(duration / steps)
            t = i / steps
            self._touch("touchMove", [(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)])
        self._touch("touchEnd", [])

    def tap(self, x: float, y: float, hold: float = 0.08) -> None:
        """A finger down and up again at one point (CSS pixels)."""
        self._touch("touchStart", [(x, y)])
        time.sleep(hold)
        self._touch("touchEnd", [])

    _KEYS = {
        "Left": ("ArrowLeft", 37), "Right": ("ArrowRight", 39), "Up": ("ArrowUp", 38), "Down": ("ArrowDown", 40),
        "Escape": ("Escape", 27), "Enter": ("Enter", 13), "Space": ("Space", 32), "P": ("KeyP", 80),
    }

    def key(self, name: str, hold: float = 0.05) -> None:
        """A key press and release: Left, Right, Up, Down, Escape, Enter, Space or P."""
        if name not in self._KEYS:
            raise DevToolsError(f"no key {name!r} here (there are {', '.join(self._KEYS)})")
        code, vk = self._KEYS[name]
        key = {"Space": " ", "P": "p"}.get(name, code)
        common = {"key": key, "code": code, "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
        text = {"Space": " ", "P": "p", "Enter": "\r"}.get(name)
        self.send("Input.dispatchKeyEvent", dict(common, type="keyDown", **({"text": text} if text else {})))
        time.sleep(hold)
        self.send("Input.dispatchKeyEvent", dict(common, type="keyUp"))


def _remote_text(obj: dict) -> str:
    if "value" in obj:
        return str(obj["value"])
    return obj.get("description") or obj.get("unserializableValue") or obj.get("type", "")


def _short(text: str, n: int = 80) -> str:
    text = " ".join(text.split())
    return text if len(text) <= n else text[: n - 1] + "…"


# ---------------------------------------------------------------------------------------------
# The browser process
# ---------------------------------------------------------------------------------------------


def find_chromium() -> str:
    """MR_CHROMIUM if set, else chromium (or chromium-browser) on PATH."""
    explicit = os.environ.get("MR_CHROMIUM")
    if explicit:
        if not os.access(explicit, os.X_OK):
            raise DevToolsError(f"MR_CHROMIUM={explicit} is not an executable file")
        return explicit
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    raise DevToolsError("no chromium on PATH (install Debian's chromium, or set MR_CHROMIUM)")


# Headless Chromium draws WebGL2 only through ANGLE on SwiftShader; the rest keeps a test browser
# from calling home or keeping state between runs.
CHROMIUM_FLAGS = [
    "--headless=new",
    "--use-gl=angle",
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-first-run",
    "--disable-quic",
]


class Chromium:
    """A headless chromium with a new empty profile, and the DevTools session of its page."""

    def __init__(self, extra_flags: list[str] | None = None, start_timeout: float = 30.0):
        self.extra_flags = list(extra_flags or [])
        self.start_timeout = start_timeout
        self.process: subprocess.Popen | None = None
        self.profile: str | None = None
        self.page: Page | None = None
        self.tabs: list[Page] = []  # the tabs new_tab opened beside the first
        self._stderr = None
        self.port: int | None = None

    def __enter__(self) -> "Chromium":
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def start(self) -> None:
        exe = find_chromium()
        self.profile = tempfile.mkdtemp(prefix="meadowrun-chromium-")
        self._stderr = tempfile.TemporaryFile()
        flags = CHROMIUM_FLAGS + [f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
                                  "--window-size=540,960"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # chromium's sandbox refuses to run as root
        cmd = [exe, *flags, *self.extra_flags, "about:blank"]
        # A session of its own, so that close() can end chromium and every helper process it forked.
        self.process = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self._stderr, start_new_session=True)
        self.port = self._wait_port()
        self.page = Page(self._page_target())
        self.page.enable()

    def _wait_port(self) -> int:
        active = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + self.start_timeout
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise DevToolsError(f"chromium exited with {self.process.returncode} before DevTools listened:\n"
                                    + self.stderr_tail())
            try:
                with open(active) as f:
                    first = f.readline().strip()
                if first.isdigit():
                    return int(first)
            except FileNotFoundError:
                pass
            time.sleep(0.05)
        raise WaitTimeout(f"chromium's DevToolsActivePort file within {self.start_timeout} s:\n" + self.stderr_tail())

    def _page_target(self) -> str:
        deadline = time.monotonic() + self.start_timeout
        while True:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=5) as r:
                    targets = json.load(r)
                for t in targets:
                    if t.get("type") == "page" and t.get("webSocketDebuggerUrl"):
                        return t["webSocketDebuggerUrl"]
            except OSError:
                pass
            if time.monotonic() >= deadline:
                raise WaitTimeout(f"a page target in chromium's DevTools list within {self.start_timeout} s")
            time.sleep(0.1)

    def new_tab(self) -> Page:
        """Another tab of this browser (the same site data), at about:blank."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        with urllib.request.urlopen(request, timeout=10) as r:
            target = json.load(r)
        page = Page(target["webSocketDebuggerUrl"])
        self.tabs.append(page)
        page.enable()
        return page

    def stderr_tail(self, lines: int = 20) -> str:
        if not self._stderr:
            return ""
        self._stderr.seek(0)
        text = self._stderr.read().decode("utf-8", errors="replace")
        # dbus complaints of a machine without a session bus say nothing about the page
        kept = [l for l in text.splitlines() if "dbus" not in l]
        return "\n".join(kept[-lines:])

    def close(self) -> None:
        for tab in self.tabs:
            try:
                tab.close()
            except OSError:
                pass
        self.tabs = []
        if self.page:
            try:
                self.page.close()
            except OSError:
                pass
            self.page = None
        if self.process and self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(self.process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                self.process.wait(timeout=5)
        if self.process:
            # helpers of the group that outlived the browser process itself
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        if self.profile:
            for _ in range(20):  # a helper may still be writing as it dies
                shutil.rmtree(self.profile, ignore_errors=True)
                if not os.path.exists(self.profile):
                    break
                time.sleep(0.1)
            self.profile = None
        if self._stderr:
            self._stderr.close()
            self._stderr = None
