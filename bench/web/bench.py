#!/usr/bin/env python3
"""The browser build's benchmark: the run scene in headless chromium's software WebGL.

    bench/web/bench.py --site DIR [--frames 600] [--network none|4g|3g] [--screen 540x960@1] [--json FILE]

Loads the site at 540 x 960 (or --screen's CSS size at its pixel ratio) on a phone's screen in a fresh headless chromium (WebGL2 on ANGLE's
SwiftShader, as the browser tests do), over the network DevTools emulates if asked (4g: 9 Mbit/s
down, 60 ms; 3g: chromium's "fast 3G", 1.6 Mbit/s, 150 ms), times the load to `ready` and to the
main menu the splash goes on to, and at the end a reload's time to `ready` from the offline copy the
first load left. Between them it starts a run of "Game Play" and lets it play for --frames
animation frames: a hit is undone through the save-me panel's rewarded video, so the runner runs all the way and the frames are
the moving scene's. Frames per second come from the page's own frame time stamps (those the browser
hands its animation-frame callbacks). It also reports the wasm heap, the site's size gzipped, per
file and in all, and the bytes the page got over the wire from platform/web/serve.py up to ready.
"""

from __future__ import annotations

import argparse
import gzip
import json
import os
import re
import statistics
import sys
import time

sys.dont_write_bytecode = True  # the checkout stays as it was
HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "web"))

from harness import GamePage  # noqa: E402
from site_server import SiteServer  # noqa: E402

# The goals the browser build is measured against.
GOAL_FPS = 60
GOAL_GZIP_BYTES = 8 * 1000 * 1000
GOAL_MENU_S = 3.0


def site_sizes(folder: str) -> list[tuple[str, int, int]]:
    """(path, bytes, gzipped bytes) of every file of the site, largest gzipped first (the site's own
    precompressed copies, NAME.gz and NAME.br, are what a server sends for NAME, not files of it)."""
    sizes = []
    for root, _, files in os.walk(folder):
        for name in files:
            if name.endswith((".gz", ".br")):
                continue
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                data = f.read()
            sizes.append((os.path.relpath(path, folder), len(data), len(gzip.compress(data, 9, mtime=0))))
    return sorted(sizes, key=lambda s: -s[2])


# Plays the run in the page for `frames` animation frames, checking the run every 20 frames and
# reviving the runner through the save-me panel's video when a hit stops her. A dump stops the page
# for a while (it writes the whole state), so the frames it falls in are left out of the timing:
# what is timed is the game's own frames. Resolves with the frames' time stamps and what the run did.
_PLAY = r"""
(async (frames) => {
  const mr = window.meadowrun, t = window.__mrTest.frames;
  const shows = (d, w) => (d.active || []).includes(w);
  const pauses = [];
  const dump = () => { const a = performance.now(); const d = JSON.parse(mr.dump()); pauses.push([a, performance.now()]); return d; };
  const start = t.length;
  const first = dump();
  let revives = 0;
  while (t.length - start < frames + 1) {
    await mr.run('frames 20');
    if (shows(dump(), 'SaveMe_Video')) {
      await mr.run('click SaveMe_Video\nframes 2\nads reward\nads close\nframes 2');
      ++revives;
    }
  }
  const last = dump();
  return { stamps: t.slice(start, start + frames + 1), pauses, revives,
           gameFrames: last.frame - first.frame, z0: first.runner.z, z1: last.runner.z,
           gameState: last.gameState, objects: last.objects };
})
"""


# (download bytes/s, upload bytes/s, latency ms) of the emulated networks
NETWORKS = {"4g": (9e6 / 8, 9e6 / 8, 60), "3g": (1.6e6 / 8, 0.75e6 / 8, 150)}


def measure(site: str, frames: int, network: str = "none", screen: tuple[int, int, float] = (540, 960, 1.0)) -> dict:
    with SiteServer(site) as server, GamePage(server.url) as game:
        game.page.set_mobile_viewport(*screen)
        if network in NETWORKS:
            down, up, latency = NETWORKS[network]
            game.page.send("Network.enable")
            game.page.send("Network.emulateNetworkConditions",
                           {"offline": False, "latency": latency, "downloadThroughput": down, "uploadThroughput": up})
        ready_ms = game.load()
        # What the phone got over the wire to ready, as the players' server sent it (encoded
        # bodies and headers), against the files' own bytes.
        wire = game.page.evaluate(
            "[...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]"
            ".reduce((a, e) => [a[0] + e.transferSize, a[1] + e.decodedBodySize], [0, 0])")
        game.wait_dump(lambda d: d.get("scene") == "Main Menu", "the main menu after the splash", timeout=60,
                       interval=0.02)
        menu_ms = game.now_ms()
        # A returning player's way into a run: the menu (which starts the ads the revives need),
        # PLAY, the first touch, a second of running.
        game.run("prefs set GDRPEnable int 1\nprefs set ConsentValue int 2\n"
                 "scene Main Menu\nwait 1\nclick GameStart\nframes 10\ntap 360 640\nframes 60")
        play = game.page.evaluate(f"({_PLAY.strip()})({frames})", await_promise=True,
                                  timeout=max(120.0, frames / 5))
        heap = game.heap_bytes()
        js_heap = game.page.evaluate("performance.memory ? performance.memory.usedJSHeapSize : null")
        # A second launch, from the offline copy the first one left (sw.js), with the profile the
        # run wrote: the time to ready a returning player waits.
        cached_ms, cached_from_copy = None, False
        if game.page.evaluate("navigator.serviceWorker.getRegistration().then(r => !!r)", await_promise=True):
            game.page.evaluate(
                "navigator.serviceWorker.ready.then(r => r.active.state === 'activated' || new Promise(done =>"
                " r.active.addEventListener('statechange', e => e.target.state === 'activated' && done(true))))",
                await_promise=True, timeout=120)
            cached_ms = game.reload()
            cached_from_copy = game.page.evaluate("!!navigator.serviceWorker.controller")
    stamps = play["stamps"]
    if len(stamps) < 2:
        raise SystemExit("the page drew no frames to time")
    pauses = play["pauses"]
    gaps = [b - a for a, b in zip(stamps, stamps[1:])
            if not any(p0 < b and p1 > a for p0, p1 in pauses)]
    if not gaps:
        raise SystemExit("every frame had a dump in it: nothing left to time")
    return {
        "frames": len(gaps),
        "frames_with_dump": len(stamps) - 1 - len(gaps),
        "fps": len(gaps) / (sum(gaps) / 1000.0),
        "median_frame_ms": statistics.median(gaps),
        "p99_frame_ms": sorted(gaps)[max(0, int(len(gaps) * 0.99) - 1)],
        "worst_frame_ms": max(gaps),
        "game_frames": play["gameFrames"],
        "distance": None if play["z0"] is None else round(play["z1"] - play["z0"], 1),
        "revives": play["revives"],
        "objects": play["objects"],
        "wasm_heap_bytes": heap,
        "js_heap_bytes": js_heap,
        "ready_s": ready_ms / 1000.0,
        "ready_cached_s": cached_ms / 1000.0 if cached_from_copy else None,
        "transferred_bytes": wire[0],
        "decoded_bytes": wire[1],
        "menu_s": menu_ms / 1000.0,
    }


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", required=True, help="the built site folder")
    parser.add_argument("--frames", type=int, default=600, help="animation frames of the run to time (default 600)")
    parser.add_argument("--network", choices=["none", "4g", "3g"], default="none",
                        help="the network DevTools emulates for the page (default none: this machine's own)")
    parser.add_argument("--screen", default="540x960@1",
                        help="the phone's screen: CSS width x height @ device pixel ratio (default 540x960@1)")
    parser.add_argument("--json", help="also write the figures to this file as JSON")
    args = parser.parse_args(argv)
    m = re.fullmatch(r"(\d+)x(\d+)@(\d+(?:\.\d+)?)", args.screen)
    if not m or not 0 < float(m[3]) <= 4:
        parser.error("--screen takes WIDTHxHEIGHT@RATIO, as 390x844@3")
    screen = (int(m[1]), int(m[2]), float(m[3]))
    if args.frames < 10:
        parser.error("--frames must be at least 10")
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        parser.error(f"{args.site} holds no index.html")

    started = time.monotonic()
    load_before = os.getloadavg()[0]
    sizes = site_sizes(args.site)
    figures = measure(args.site, args.frames, args.network, screen)
    figures["network"] = args.network
    figures["screen"] = args.screen
    # SwiftShader draws on the CPU: a busy machine halves the figures, so they carry its load.
    figures["load_average"] = [round(load_before, 1), round(os.getloadavg()[0], 1)]
    figures["cores"] = os.cpu_count()
    total_gz = sum(s[2] for s in sizes)
    figures["site_bytes"] = sum(s[1] for s in sizes)
    figures["site_gzip_bytes"] = total_gz
    figures["files"] = [{"file": n, "bytes": b, "gzip_bytes": g} for n, b, g in sizes]

    def mib(n):
        return f"{n / (1024 * 1024):.2f} MiB"

    print(f"Game Play, {figures['frames']} frames at {args.screen} in headless chromium (SwiftShader WebGL2), "
          f"{figures['frames_with_dump']} frames with a state dump left out")
    print(f"  machine            {figures['cores']} cores, load average {figures['load_average'][0]} "
          f"before, {figures['load_average'][1]} after")
    print(f"  frames per second  {figures['fps']:.1f}  (goal {GOAL_FPS})")
    print(f"  frame time         median {figures['median_frame_ms']:.2f} ms, 99th percentile "
          f"{figures['p99_frame_ms']:.2f} ms, worst {figures['worst_frame_ms']:.2f} ms")
    print(f"  the run            {figures['game_frames']} game frames, {figures['distance']} units, "
          f"{figures['revives']} revive(s), {figures['objects']} objects")
    heap = figures["wasm_heap_bytes"]
    print(f"  wasm heap          {mib(heap) if heap else 'unknown'}"
          + (f", JS heap {mib(figures['js_heap_bytes'])}" if figures["js_heap_bytes"] else ""))
    print(f"  load               ({figures['network']} network) ready {figures['ready_s']:.2f} s, main menu {figures['menu_s']:.2f} s "
          f"after navigation (goal: menu within {GOAL_MENU_S:.0f} s)")
    cached = figures["ready_cached_s"]
    print(f"  second launch      ready {cached:.2f} s from the offline copy" if cached is not None
          else "  second launch      not from the offline copy (no service worker took the page)")
    print(f"  site               {mib(figures['site_bytes'])}, gzipped {mib(total_gz)} "
          f"(goal under {GOAL_GZIP_BYTES / 1e6:.0f} MB)")
    for name, raw, gz in sizes:
        print(f"    {name:28} {raw:>11,} bytes  gzipped {gz:>11,}")
    print(f"  transferred        {figures['transferred_bytes']:,} bytes to ready for "
          f"{figures['decoded_bytes']:,} bytes of files (platform/web/serve.py)")
    print(f"  (took {time.monotonic() - started:.1f} s)")
    if args.json:
        with open(args.json, "w") as f:
            json.dump(figures, f, indent=2)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
