"""What the browser tests and the browser benchmark share: the game's page opened in a fresh headless
chromium on a phone's portrait screen, watched from its first script on, and driven through
`window.meadowrun` and through real touches on its canvas.
"""

from __future__ import annotations

import base64
import json
import os
import time

from devtools import Chromium, DevToolsError, WaitTimeout

WIDTH, HEIGHT = 540, 960  # the phone's screen in CSS pixels
CANVAS_W, CANVAS_H = 720, 1280  # the game's reference canvas, which the page letterboxes

# Runs in every document before the page's own scripts. It keeps what the tests must see but the page
# need not expose: every audio context made (SDL makes its own and resumes it on the first touch), the
# loudest sample the page's audio callbacks wrote, the time stamp of every animation frame, and the
# wasm memories the module was instantiated with, and how each streaming compile of the module ended.
INSTRUMENT = r"""
(() => {
  const w = window;
  const mr = w.__mrTest = { audio: [], peak: 0, frames: [], memories: [], streaming: [] };
  const AC = w.AudioContext || w.webkitAudioContext;
  if (AC) {
    const Watched = class extends AC {
      constructor(...args) { super(...args); mr.audio.push(this); }
      createScriptProcessor(...args) {
        const node = super.createScriptProcessor(...args);
        let handler = null;
        const listen = (e) => {
          if (handler) handler.call(node, e);
          const out = e.outputBuffer;
          for (let c = 0; c < out.numberOfChannels; ++c) {
            const d = out.getChannelData(c);
            for (let i = 0; i < d.length; i += 4) { const a = Math.abs(d[i]); if (a > mr.peak) mr.peak = a; }
          }
        };
        Object.defineProperty(node, 'onaudioprocess', {
          get: () => handler,
          set: (f) => { handler = f; if (f) node.addEventListener('audioprocess', listen); else node.removeEventListener('audioprocess', listen); },
        });
        return node;
      }
    };
    w.AudioContext = Watched;
    if (w.webkitAudioContext) w.webkitAudioContext = Watched;
  }
  const raf = w.requestAnimationFrame.bind(w);
  w.requestAnimationFrame = (cb) => raf((t) => {
    const f = mr.frames;
    if (f.length === 0 || f[f.length - 1] !== t) { if (f.length < 200000) f.push(t); }
    cb(t);
  });
  const keepMemory = (m) => { if (m instanceof WebAssembly.Memory && !mr.memories.includes(m)) mr.memories.push(m); };
  const fromImports = (imports) => {
    try { for (const mod of Object.values(imports || {})) for (const v of Object.values(mod || {})) keepMemory(v); } catch (e) {}
  };
  const fromResult = (r) => {
    try { const inst = r instanceof WebAssembly.Instance ? r : r.instance; for (const v of Object.values(inst.exports)) keepMemory(v); } catch (e) {}
    return r;
  };
  const inst = WebAssembly.instantiate;
  WebAssembly.instantiate = function (src, imports) { fromImports(imports); return inst.apply(this, arguments).then(fromResult); };
  const instS = WebAssembly.instantiateStreaming;
  if (instS) WebAssembly.instantiateStreaming = function (src, imports) {
    fromImports(imports);
    const i = mr.streaming.push('compiling') - 1;
    return instS.apply(this, arguments).then((r) => { mr.streaming[i] = 'compiled'; return fromResult(r); },
                                             (e) => { mr.streaming[i] = 'failed: ' + e; throw e; });
  };
  const compS = WebAssembly.compileStreaming;
  if (compS) WebAssembly.compileStreaming = function () {
    const i = mr.streaming.push('compiling') - 1;
    return compS.apply(this, arguments).then((m) => { mr.streaming[i] = 'compiled'; return m; },
                                             (e) => { mr.streaming[i] = 'failed: ' + e; throw e; });
  };
})();
"""

# Decodes a PNG in the page and scales it to w x h (the browser's own high-quality filter, the same
# for both pictures compared), returning RGBA bytes as base64.
_DECODE = r"""
(async (b64, w, h) => {
  const bytes = Uint8Array.from(atob(b64), c => c.charCodeAt(0));
  const bmp = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const c = new OffscreenCanvas(w, h);
  const g = c.getContext('2d');
  g.imageSmoothingEnabled = true;
  g.imageSmoothingQuality = 'high';
  g.drawImage(bmp, 0, 0, bmp.width, bmp.height, 0, 0, w, h);
  const d = g.getImageData(0, 0, w, h).data;
  let s = '';
  for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
  return [bmp.width, bmp.height, btoa(s)];
})
"""


class GameError(AssertionError):
    """The game in the page did something a test did not expect."""


class GamePage:
    """The game's page in a fresh chromium: open it with `with GamePage(url) as game: game.load()`."""

    def __init__(self, url: str, extra_flags: list[str] | None = None, artifacts: tuple[str, str] | None = None):
        self.url = url
        self.browser = Chromium(extra_flags=extra_flags)
        self.page = None
        self.ready_ms: float | None = None
        self.artifacts = artifacts  # (folder, name): where a failure inside the `with` leaves its traces
        self.kept: list[str] = []

    def __enter__(self) -> "GamePage":
        self.browser.__enter__()
        self.page = self.browser.page
        self.page.set_mobile_viewport(WIDTH, HEIGHT)
        self.page.add_script_on_new_document(INSTRUMENT)
        return self

    def new_tab(self) -> "GamePage":
        """A second tab of this page's browser, on the same site data; load() opens the game in it.
        The browser closes with this page."""
        tab = GamePage.__new__(GamePage)
        tab.url, tab.browser, tab.ready_ms, tab.artifacts, tab.kept = self.url, self.browser, None, None, []
        tab.page = self.browser.new_tab()
        tab.page.set_mobile_viewport(WIDTH, HEIGHT)
        tab.page.add_script_on_new_document(INSTRUMENT)
        return tab

    def __exit__(self, exc_type, exc, tb) -> None:
        try:
            if exc_type is not None and self.artifacts:
                self.kept = save_artifacts(self, *self.artifacts)
        finally:
            self.browser.close()

    # -- loading --

    def load(self, timeout: float = 60.0) -> float:
        """Navigates to the game and waits for `window.meadowrun.ready`; returns the milliseconds
        from the navigation's start to ready, as the page's own clock saw them."""
        self.page.navigate(self.url, timeout=timeout)
        return self._await_ready(timeout)

    def reload(self, timeout: float = 60.0) -> float:
        self.page.reload(timeout=timeout)
        return self._await_ready(timeout)

    def _await_ready(self, timeout: float) -> float:
        self.page.wait_for("!!(window.meadowrun && window.meadowrun.ready)", "window.meadowrun.ready to exist",
                           timeout=timeout)
        self.ready_ms = self.page.evaluate("window.meadowrun.ready.then(() => performance.now())",
                                           await_promise=True, timeout=timeout)
        return self.ready_ms

    def now_ms(self) -> float:
        """The page's clock: milliseconds since its navigation started."""
        return self.page.evaluate("performance.now()")

    # -- the page's interface --

    def run(self, script: str, timeout: float = 60.0) -> str:
        """Runs headless script commands in the page; returns what they printed."""
        reply = self.page.evaluate(f"window.meadowrun.run({json.dumps(script)})", await_promise=True,
                                   timeout=timeout)
        if "script error" in (reply or ""):
            raise GameError(f"the page's script refused {script!r}: {reply.strip()}")
        return reply or ""

    def dump(self) -> dict:
        text = self.page.evaluate("window.meadowrun.dump()")
        try:
            return json.loads(text)
        except (TypeError, json.JSONDecodeError):
            raise GameError(f"dump() gave no JSON: {str(text)[:200]!r}") from None

    def wait_dump(self, predicate, what: str, timeout: float = 20.0, interval: float = 0.05) -> dict:
        """Polls dump() until predicate(dump) holds; returns that dump."""
        deadline = time.monotonic() + timeout
        last = None
        while True:
            last = self.dump()
            if predicate(last):
                return last
            if time.monotonic() >= deadline:
                brief = {k: last.get(k) for k in ("scene", "frame", "gameState", "runner")}
                raise WaitTimeout(f"{what} did not happen within {timeout} s (last dump: {json.dumps(brief)})")
            time.sleep(interval)

    # -- the canvas --

    def game_view(self) -> dict:
        """The CSS-pixel box the game draws in: the canvas element's box, less the letterbox bars
        that keep the 720 x 1280 shape."""
        r = self.page.element_rect("canvas")
        if r["width"] <= 0 or r["height"] <= 0:
            raise GameError(f"the canvas has no size on the page ({r})")
        scale = min(r["width"] / CANVAS_W, r["height"] / CANVAS_H)
        w, h = CANVAS_W * scale, CANVAS_H * scale
        return {"x": r["x"] + (r["width"] - w) / 2, "y": r["y"] + (r["height"] - h) / 2, "width": w, "height": h}

    def to_css(self, x: float, y: float) -> tuple[float, float]:
        """A point of the game's canvas (origin bottom left) as a CSS point of the page."""
        v = self.game_view()
        return v["x"] + x / CANVAS_W * v["width"], v["y"] + (CANVAS_H - y) / CANVAS_H * v["height"]

    def touch_tap(self, x: float, y: float) -> None:
        self.page.tap(*self.to_css(x, y))

    def touch_swipe(self, x0: float, y0: float, x1: float, y1: float, duration: float = 0.15) -> None:
        ax, ay = self.to_css(x0, y0)
        bx, by = self.to_css(x1, y1)
        self.page.swipe(ax, ay, bx, by, duration=duration)

    def screenshot(self) -> bytes:
        """A PNG of the game view as the player sees it."""
        return self.page.screenshot(self.game_view())

    def decode(self, png: bytes, w: int, h: int) -> tuple[int, int, bytes]:
        """(source width, source height, RGBA bytes scaled to w x h) of a PNG."""
        fn = _DECODE.strip()
        sw, sh, data = self.page.evaluate(f"({fn})({json.dumps(base64.b64encode(png).decode())}, {w}, {h})",
                                          await_promise=True, timeout=30)
        return sw, sh, base64.b64decode(data)

    # -- what the instrumentation saw --

    def audio_states(self) -> list[str]:
        return self.page.evaluate("window.__mrTest.audio.map(a => a.state)") or []

    def heap_bytes(self) -> int | None:
        return self.page.evaluate(
            "(() => { const m = window.__mrTest.memories; return m.length ? Math.max(...m.map(x => x.buffer.byteLength)) : null; })()")


def save_artifacts(game: GamePage | None, folder: str, name: str) -> list[str]:
    """Keeps what a failed test leaves to look at: the page's picture and its console."""
    os.makedirs(folder, exist_ok=True)
    saved = []
    if game is None or game.page is None:
        return saved
    try:
        path = os.path.join(folder, f"{name}.png")
        with open(path, "wb") as f:
            f.write(game.page.screenshot())
        saved.append(path)
    except (DevToolsError, OSError) as e:
        saved.append(f"(no screenshot: {e})")
    path = os.path.join(folder, f"{name}.console.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(game.page.console) + "\n")
        tail = game.browser.stderr_tail(40)
        if tail:
            f.write("\n--- chromium's standard error ---\n" + tail + "\n")
    saved.append(path)
    return saved
