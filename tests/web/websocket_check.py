"""The DevTools client's WebSocket layer against a server that does what Chromium may do but rarely
does on a quiet test: pings, messages split into fragments, frames longer than 64 KiB. A fault here
would show in the browser tests only as a rare hang, so it is checked on its own, without a browser.
"""

from __future__ import annotations

import base64
import hashlib
import socket
import struct
import threading

from devtools import WebSocket, _WS_GUID


def _server_frame(opcode: int, payload: bytes, fin: bool = True) -> bytes:
    head = bytearray([(0x80 if fin else 0) | opcode])
    n = len(payload)
    if n < 126:
        head.append(n)
    elif n < 1 << 16:
        head.append(126)
        head += struct.pack("!H", n)
    else:
        head.append(127)
        head += struct.pack("!Q", n)
    return bytes(head) + payload


def _read_client_frame(conn: socket.socket) -> tuple[int, bool, bytes]:
    def exact(n: int) -> bytes:
        data = b""
        while len(data) < n:
            chunk = conn.recv(n - len(data))
            if not chunk:
                raise ConnectionError("client closed")
            data += chunk
        return data

    b0, b1 = exact(2)
    n = b1 & 0x7F
    if n == 126:
        (n,) = struct.unpack("!H", exact(2))
    elif n == 127:
        (n,) = struct.unpack("!Q", exact(8))
    masked = bool(b1 & 0x80)
    mask = exact(4) if masked else b"\0\0\0\0"
    payload = bytes(b ^ mask[i % 4] for i, b in enumerate(exact(n)))
    return b0 & 0x0F, masked, payload


def check() -> str:
    """Raises AssertionError on a fault; returns a one-line summary."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    port = listener.getsockname()[1]
    large = ("x" * 70000 + "end").encode()
    seen: dict = {}

    def serve() -> None:
        conn, _ = listener.accept()
        with conn:
            request = b""
            while b"\r\n\r\n" not in request:
                request += conn.recv(4096)
            key = next(l.split(":", 1)[1].strip() for l in request.decode().split("\r\n")
                       if l.lower().startswith("sec-websocket-key"))
            accept = base64.b64encode(hashlib.sha1((key + _WS_GUID).encode()).digest()).decode()
            conn.sendall(("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          f"Sec-WebSocket-Accept: {accept}\r\n\r\n").encode())
            # a ping first: the client must answer it and still deliver the next message
            conn.sendall(_server_frame(0x9, b"are you there"))
            conn.sendall(_server_frame(0x1, b"hel", fin=False) + _server_frame(0x9, b"mid")
                         + _server_frame(0x0, b"lo ", fin=False) + _server_frame(0x0, "wörld".encode()))
            conn.sendall(_server_frame(0x1, b"m" * 300))
            conn.sendall(_server_frame(0x1, large))
            seen["frames"] = [_read_client_frame(conn) for _ in range(4)]

    thread = threading.Thread(target=serve, daemon=True)
    thread.start()
    ws = WebSocket(f"ws://127.0.0.1:{port}/devtools/page/x", timeout=5)
    try:
        got = [ws.receive() for _ in range(3)]
        ws.send_text("a" * 200)  # a 16-bit length from the client
        ws.send_text("ok")
    finally:
        thread.join(5)
        ws.close()
        listener.close()
    assert got[0] == "hello wörld", f"fragments joined wrongly: {got[0][:40]!r}"
    assert got[1] == "m" * 300, "a 16-bit length frame came out wrong"
    assert got[2] == large.decode(), f"a 64-bit length frame came out wrong ({len(got[2])} characters)"
    frames = seen.get("frames")
    assert frames, "the server saw no frames from the client"
    assert all(masked for _, masked, _ in frames), "a client frame went out unmasked"
    assert [(op, p) for op, _, p in frames] == [(0xA, b"are you there"), (0xA, b"mid"),
                                               (0x1, b"a" * 200), (0x1, b"ok")], \
        f"the client's answers were {[(op, p[:16]) for op, _, p in frames]}"
    return "pings answered, fragments joined, 16- and 64-bit lengths, client frames masked"
