#!/usr/bin/env python3
"""The game in a real browser: headless chromium on a phone's portrait screen, driven over DevTools.

    tests/web/run_tests.py --site DIR [--desktop BUILD/meadowrun] [--results DIR] [--only NAME,...]

Serves the built site DIR on 127.0.0.1 at a free port and runs each test in a fresh browser with an
empty profile. One line per test: its name, PASS or FAIL, the seconds it took and what it saw or why
it failed. A failed test leaves the page's picture and console in the results folder the output
names. The exit status is 1 when any test failed, 2 for bad arguments.
"""

from __future__ import annotations

import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.request

sys.dont_write_bytecode = True  # the checkout stays as it was
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
REPO = os.path.dirname(os.path.dirname(HERE))

import websocket_check  # noqa: E402
from devtools import DevToolsError  # noqa: E402
from harness import HEIGHT, WIDTH, GameError, GamePage  # noqa: E402
from site_server import SiteServer  # noqa: E402


def shows(dump: dict, widget: str) -> bool:
    return widget in (dump.get("active") or [])


def check(condition: bool, message: str) -> None:
    if not condition:
        raise GameError(message)


# Where a player's finger goes, in canvas pixels (origin bottom left): the consent popup's accept
# button, the main panel's Upgrades button and the coin magnet's buy button in the upgrade store.
# Each tap is checked by what it closed, opened or bought, so a moved button fails with that said.
ACCEPT_BUTTON = (360, 415)
UPGRADES_BUTTON = (88, 150)
BUY_MAGNET_BUTTON = (580, 910)

# A returning player, past both consent gates, so that a test about something else meets no popup.
PAST_CONSENT = "prefs set GDRPEnable int 1\nprefs set ConsentValue int 2\n"


class Context:
    def __init__(self, url: str, desktop: str | None, results: str, site: str = ""):
        self.url, self.desktop, self.results, self.site = url, desktop, results, site
        self.test = ""
        self.game: GamePage | None = None  # the test's page, whose artifacts a failure keeps

    def open(self, extra_flags: list[str] | None = None) -> GamePage:
        self.game = GamePage(self.url, extra_flags=extra_flags, artifacts=(self.results, self.test))
        return self.game


# ---------------------------------------------------------------------------------------------
# The tests: each returns the line's note, or raises with the reason it failed
# ---------------------------------------------------------------------------------------------


def test_websocket_framing(ctx: Context) -> str:
    return websocket_check.check()


def test_page_loads(ctx: Context) -> str:
    with ctx.open() as game:
        ready = game.load()
        first = game.dump()
        check(first.get("scene") in ("Splash", "Main Menu"), f"the first dump is in scene {first.get('scene')!r}")
        menu = game.wait_dump(lambda d: d.get("scene") == "Main Menu", "the main menu after the splash", timeout=30)
        menu_ms = game.now_ms()
        game.run("wait 1")  # the menu's first second: its remote settings, its popup
        # A quiet console: the game's info lines at the log level, and no warning or error from the
        # page, the game or the browser (a missing tab icon is the browser's error line). The one
        # warning let through is chromium's notice that SDL's audio uses a deprecated node type.
        page = game.page
        check(not page.errors, "console errors: " + " | ".join(page.errors[:5]))
        warnings = [w for w in page.warnings if not w.startswith("[deprecation warning] The ScriptProcessorNode")]
        check(not warnings, "console warnings: " + " | ".join(warnings[:5]))
        check(any(line.startswith("[log] Text fonts: ") for line in page.console),
              "the game's info line about its fonts is not at the console's log level")
        info = sum(line.startswith("[log] ") for line in page.console)
        # A normal session writes no warning or error line, so the game's own line forms stand in
        # for one: each keeps its level in the console.
        for line, level in (("warning: a test's warning", "warning"), ("error: a test's error", "error"),
                            ("a test's remark", "log")):
            page.evaluate(f"Module.printErr({json.dumps(line)})")
            deadline = time.monotonic() + 3  # the console's event comes on the reader thread
            while f"[{level}] {line}" not in page.console and time.monotonic() < deadline:
                time.sleep(0.02)
            check(f"[{level}] {line}" in page.console, f"the game's line {line!r} is not at the console's {level} level")
        return (f"ready {ready / 1000:.2f} s after navigation, main menu at {menu_ms / 1000:.2f} s "
                f"(frame {menu.get('frame')}), {info} info lines, no console warning or error")


# Every change of the loading bar's width and of the overlay's visibility, with the page's clock.
BAR_WATCH = r"""
window.__mrBar = [];
new MutationObserver(() => {
  const fill = document.querySelector("#bar > div"), overlay = document.getElementById("overlay");
  if (!fill || !overlay) return;
  const entry = [performance.now(), parseFloat(fill.style.width) || 0, overlay.classList.contains("hidden"),
                 document.getElementById("bar").classList.contains("hidden")];
  const last = window.__mrBar[window.__mrBar.length - 1];
  if (!last || last[1] !== entry[1] || last[2] !== entry[2] || last[3] !== entry[3]) window.__mrBar.push(entry);
}).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ["style", "class"]});
"""


def test_loading_bar(ctx: Context) -> str:
    # A first visit on a slow phone network: the bar counts every byte the game needs, so it stays
    # short of full until the last download is in, never goes back, and ends with the first frame.
    with ctx.open() as game:
        page = game.page
        page.add_script_on_new_document(BAR_WATCH)
        page.send("Network.enable")
        page.send("Network.emulateNetworkConditions",  # about 5 Mbit/s: a few seconds of bytes
                  {"offline": False, "latency": 60, "downloadThroughput": 600_000, "uploadThroughput": 100_000})
        ready = game.load(timeout=90)
        seen = page.evaluate("window.__mrBar")
        ends = page.evaluate("Object.fromEntries(performance.getEntriesByType('resource')"
                             ".filter(e => /meadowrun\\.(wasm|data)$/.test(e.name))"
                             ".map(e => [e.name.split('/').pop(), e.responseEnd]))")
        check(set(ends) == {"meadowrun.wasm", "meadowrun.data"}, f"the page's downloads were {sorted(ends)}")
        last_byte = max(ends.values())
        ends["start"] = page.evaluate("Math.min(...performance.getEntriesByType('resource')"
                                      ".filter(e => /meadowrun\\.(wasm|data)$/.test(e.name)).map(e => e.responseStart))")
        shown = [e for e in seen if not e[2]]
        check(len(shown) >= 5, f"the bar changed only {len(shown)} times while loading: {seen}")
        for a, b in zip(shown, shown[1:]):
            check(b[1] >= a[1], f"the bar went back from {a[1]} % to {b[1]} % at {b[0]:.0f} ms")
        hidden_bar = [e for e in shown if e[3]]
        if hidden_bar:
            raise GameError(f"the bar was hidden while loading at {hidden_bar[0][0]:.0f} ms: {seen}")
        # The resource timing's end comes a few milliseconds after the page has read the last chunk.
        early = [e for e in shown if e[0] < last_byte - 50 and e[1] >= 90]
        if early:
            raise GameError(f"the bar stood at {early[0][1]} % at {early[0][0]:.0f} ms, before the last byte "
                            f"came in at {last_byte:.0f} ms")
        # The throttled network brings the bytes at an even pace: halfway through the downloads'
        # time the bar stands near halfway through its bytes' 90 %.
        start = ends["start"]
        mid = (start + last_byte) / 2
        at_mid = max((e for e in shown if e[0] <= mid), key=lambda e: e[0], default=[mid, 0])[1]
        check(20 <= at_mid <= 70, f"halfway through the downloads ({mid:.0f} ms) the bar stood at {at_mid} %: {shown}")
        full = [e for e in shown if e[1] >= 100]
        if full:
            raise GameError(f"the bar was full at {full[0][0]:.0f} ms, before the first frame")
        gone = [e for e in seen if e[2]]
        check(bool(gone) and gone[0][1] == 100 and gone[0][0] <= ready,
              f"the overlay did not leave with a full bar at the first frame ({ready:.0f} ms): {seen[-3:]}")
        return (f"{len(shown)} steps, never back, {shown[-1][1]:.0f} % before the first frame at {ready / 1000:.2f} s "
                f"(last byte at {last_byte / 1000:.2f} s), full as the game appeared")


def test_main_menu_and_consent(ctx: Context) -> str:
    # As a new player meets it: the splash goes on to the menu by itself, the consent popup is up
    # first, and accepting it is stored and starts the ads.
    with ctx.open() as game:
        game.load()
        d = game.wait_dump(lambda d: d.get("scene") == "Main Menu", "the main menu after the splash", timeout=30)
        d = game.wait_dump(lambda d: shows(d, "GDPRPopup"), "the consent popup in the menu", timeout=5)
        check(d["prefs"].get("GDRPEnable", 0) != 1, "a new profile has consent before it was asked")
        check(d["ads"] is None or not d["ads"].get("initialized"), "the ads started before the consent")
        check(d["menu"]["coins"] == 0, f"a new player has {d['menu']['coins']} coins")
        game.run("wait 1")  # the popup's entrance
        game.touch_tap(*ACCEPT_BUTTON)
        d = game.wait_dump(lambda d: not shows(d, "GDPRPopup"),
                           f"the consent popup to close after a tap on its accept button at {ACCEPT_BUTTON}", timeout=5)
        check(d["prefs"].get("GDRPEnable") == 1, f"the accepted consent is not stored: {d['prefs'].get('GDRPEnable')}")
        check(shows(d, "GameStart"), "the main menu's play button is not there after the consent")
        check(bool(d["ads"] and d["ads"].get("initialized")), "the consent did not start the ads")
        return f"consent popup first, accepted by touch and stored, PLAY showing (language {d['menu']['language']})"


def test_touch_swipe_changes_lane(ctx: Context) -> str:
    with ctx.open() as game:
        game.load()
        game.run(PAST_CONSENT + "scene Game Play\nframes 10")
        d = game.dump()
        check(d["gameState"] == 1, f"the run is not waiting for its first touch (gameState {d['gameState']})")
        # The strokes land while the page plays script frames of the fixed frame time: a loaded
        # machine then slows the run with the browser instead of running her into the first stone
        # (1.8 s in, in the middle lane) while a stroke is still on its way. The page's input is
        # the same real input in these frames.
        game.page.evaluate("window.__mrStrokeFrames = window.meadowrun.run('frames 900').catch(() => {}), 0")
        game.touch_swipe(460, 640, 240, 640)  # right to left, a third of the screen: the first touch
        d = game.wait_dump(lambda d: d["gameState"] == 2 and d["runner"]["lane"] == 0,
                           "the run to start and change to the left lane on a left swipe", timeout=5)
        left_x = d["runner"]["x"]
        game.touch_swipe(240, 640, 460, 640)
        game.wait_dump(lambda d: d["runner"]["lane"] == 1, "a change back to the middle after a right swipe",
                       timeout=5)
        game.page.key("Right")  # a phone with a keyboard, or the desktop browser
        d = game.wait_dump(lambda d: d["runner"]["lane"] == 2, "a change to the right lane after the Right key",
                           timeout=5)
        check(d["timeScale"] == 1.0, "the run stopped (a hit?) while she changed lanes")
        return (f"first touch a left swipe: the run starts, lane 1 -> 0 (x {left_x}); a right swipe -> 1; "
                f"the Right key -> 2 (frame {d['frame']}, z {d['runner']['z']})")


def test_phone_turned_sideways(ctx: Context) -> str:
    # A German player's phone: the first touch asks for the whole screen; turned sideways mid-run,
    # the game pauses behind a note in her language, which leaves when she turns it upright again.
    with ctx.open() as game:
        page = game.page
        game.load()
        game.run(PAST_CONSENT + "prefs set CurrentLang string German\nscene Game Play\nframes 10")
        page.evaluate("window.__mrStrokeFrames = window.meadowrun.run('frames 120').catch(() => {}), 0")
        game.touch_swipe(460, 640, 240, 640)
        game.wait_dump(lambda d: d["gameState"] == 2, "the run to start on the first touch", timeout=5)
        page.evaluate("window.__mrStrokeFrames", await_promise=True)
        full = page.wait_for("document.fullscreenElement && document.fullscreenElement.tagName",
                             "the page to ask for the whole screen at the first touch", timeout=5)
        d = game.wait_dump(lambda d: d["gameState"] == 2 and d["timeScale"] == 1.0, "the run to be under way")
        check(page.evaluate("document.getElementById('turn').classList.contains('hidden')"),
              "the note to turn the phone shows on an upright phone")
        page.set_mobile_viewport(HEIGHT, WIDTH)
        note = page.wait_for("(() => { const t = document.getElementById('turn');"
                             " return !t.classList.contains('hidden') && getComputedStyle(t).display !== 'none' && t.textContent; })()",
                             "the note to turn the phone, sideways", timeout=5)
        check(note == "Halte dein Handy aufrecht, um zu spielen", f"sideways, the note says {note!r}, not the German phrase")
        d = game.wait_dump(lambda d: d["timeScale"] == 0.0 and shows(d, "PauseMenu"),
                           "the run to pause on a phone turned sideways", timeout=5)
        page.set_mobile_viewport(WIDTH, HEIGHT)
        page.wait_for("document.getElementById('turn').classList.contains('hidden')",
                      "the note to leave once the phone is upright again", timeout=5)
        check(shows(game.dump(), "PauseMenu"), "upright again, the run went on without the player's tap")
        return f"first touch: fullscreen ({full}); sideways: {note!r} and the run paused; upright: the pause menu"


def test_tall_phone_has_no_bars(ctx: Context) -> str:
    # A tall phone (390 x 844): the canvas's shape leaves 75 px above and below it, which the world
    # fills; the controls keep the canvas's shape inside.
    with ctx.open() as game:
        page = game.page
        page.set_mobile_viewport(390, 844)
        game.load()
        game.run(PAST_CONSENT + "scene Game Play\nframes 30")
        w, h = 39, 84  # a tenth: the bars would be the top and bottom 7 rows
        sw, sh, px = game.decode(page.screenshot(), w, h)
        check((sw, sh) == (390, 844), f"the page's picture is {sw} x {sh}")
        view = game.game_view()
        check(view["height"] < 844 - 100, f"the game view is {view}: no room for bars to fill")
        for name, rows in (("top", range(0, 6)), ("bottom", range(h - 6, h))):
            dark = sum(1 for y in rows for x in range(w) if max(px[(y * w + x) * 4:(y * w + x) * 4 + 3]) < 24)
            share = dark / (len(rows) * w)
            check(share < 0.2, f"the {name} 60 px of the screen are {share:.0%} black: bars, not the world")
        return f"390 x 844: the game view {view['width']:.0f} x {view['height']:.0f}, the world above and below it"


def test_dense_screen_scales_its_3d(ctx: Context) -> str:
    # A 390 x 844 phone at 3 pixels a point, more than software GL draws at 60 fps: the played run
    # lowers its 3D pass's scale from the pace of the animation frames, and the canvas keeps the
    # screen's own density for the UI.
    with ctx.open() as game:
        page = game.page
        page.set_mobile_viewport(390, 844, 3.0)
        game.load()
        game.run(PAST_CONSENT + "scene Main Menu\nwait 1\nclick GameStart\nframes 10\ntap 360 640\nframes 10")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and not any(c.startswith("[log] Render scale ") for c in page.console):
            time.sleep(0.1)
        steps = [float(c.split()[-1]) for c in page.console if c.startswith("[log] Render scale ")]
        check(bool(steps), "in 30 s of a run at 390 x 844 @3 the 3D's scale never moved from 1")
        check(steps[0] < 1.0, f"the 3D's first scale step went up, to {steps[0]}")
        size = page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
        check(size == [1170, 2532], f"the canvas is {size[0]} x {size[1]} pixels, not the screen's 1170 x 2532")
        return f"the 3D stepped to {steps[-1]} ({len(steps)} steps) while the canvas stayed 1170 x 2532"


def test_profile_survives_reload(ctx: Context) -> str:
    with ctx.open() as game:
        game.load()
        game.run(PAST_CONSENT + "prefs set TotalCoins int 1700\nscene Main Menu\nwait 0.5")
        game.touch_tap(*UPGRADES_BUTTON)
        game.wait_dump(lambda d: shows(d, "BuyMagnet"), f"the upgrade store after a tap at {UPGRADES_BUTTON}",
                       timeout=3)
        before = game.dump()["menu"]
        game.touch_tap(*BUY_MAGNET_BUTTON)
        bought = game.wait_dump(lambda d: d["menu"]["coins"] != before["coins"],
                                f"a purchase after a tap on the magnet's buy button at {BUY_MAGNET_BUTTON}",
                                timeout=3)["menu"]
        check(bought["coins"] == before["coins"] - 500,
              f"the magnet's first step cost {before['coins'] - bought['coins']} coins, not 500")
        check(bought["durations"]["magnet"] == before["durations"]["magnet"] + 5,
              f"the magnet lasts {bought['durations']['magnet']} s after the purchase (was {before['durations']['magnet']})")
        # A player who reloads a second after buying keeps what she bought.
        time.sleep(1.0)
        game.reload()
        after = game.dump()
        for key in ("coins", "durations", "levels"):
            check(after["menu"][key] == bought[key],
                  f"after the reload the menu's {key} are {after['menu'][key]}, before it {bought[key]}")
        check(after["prefs"].get("GDRPEnable") == 1, "the consent was lost in the reload")
        return (f"bought a magnet step by touch (1700 -> {bought['coins']} coins, {bought['durations']['magnet']} s); "
                f"after the reload {after['menu']['coins']} coins, {after['menu']['durations']['magnet']} s")


ELSEWHERE = "document.getElementById('meadowrun-elsewhere')"


def wait_elsewhere(game: GamePage, who: str) -> str:
    """Waits for the tab's "open in another tab" cover with its button; returns its text."""
    return game.page.wait_for(f"(() => {{ const c = {ELSEWHERE}; const b = c && c.querySelector('button');"
                              f" return b && b.textContent && !b.disabled && c.innerText; }})()",
                              f"{who} to say the game is open in another tab", timeout=30)


def play_here(game: GamePage) -> None:
    """Taps the cover's "play here" button as a player does (the browser sends a touch to the
    tab in front only)."""
    game.page.send("Page.bringToFront")
    rect = game.page.element_rect("#meadowrun-elsewhere button")
    game.page.tap(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)


def kept(menu: dict) -> dict:
    """What a purchase changes in the menu's dump."""
    return {key: menu[key] for key in ("coins", "durations", "levels")}


def open_store(game: GamePage) -> dict:
    game.page.send("Page.bringToFront")
    game.run("scene Main Menu\nwait 0.5")
    game.touch_tap(*UPGRADES_BUTTON)
    return game.wait_dump(lambda d: shows(d, "BuyMagnet"), f"the upgrade store after a tap at {UPGRADES_BUTTON}",
                          timeout=3)["menu"]


def test_one_profile_across_tabs(ctx: Context) -> str:
    # Two tabs of one player: the second may not play on a copy of its own, or each would overwrite
    # the other's purchases. Tab A buys the magnet, B takes the game over and buys 2x coins; a new
    # tab C and then A (back through its own button) each take it over with both purchases.
    with ctx.open() as a:
        a.load()
        a.run(PAST_CONSENT + "prefs set TotalCoins int 3000\nprefs set CurrentLang string French")
        b = a.new_tab()
        b.page.navigate(b.url, timeout=60)
        said = wait_elsewhere(b, "tab B, beside A")
        check("Le jeu est ouvert dans un autre onglet." in said and "JOUER ICI" in said,
              f"tab B does not say it in the player's language (French): {said!r}")
        check(b.page.evaluate("window.meadowrun.dump()") is None, "tab B started a game of its own while A plays")
        # A slow disk: each copy to IndexedDB starts a second late, so that B asks for the game
        # while the copy of A's purchase is still to come.
        a.page.evaluate("(() => { const sync = FS.syncfs; FS.syncfs = (load, done) => load ? sync(load, done)"
                        " : setTimeout(() => sync(load, done), 1000); })()")
        open_store(a)
        a.touch_tap(*BUY_MAGNET_BUTTON)
        bought = a.wait_dump(lambda d: d["menu"]["levels"]["magnet"] > 0, "tab A's magnet purchase", timeout=3)["menu"]
        play_here(b)
        b._await_ready(60)
        wait_elsewhere(a, "tab A, after B took the game over")
        took = b.dump()["menu"]
        for key in ("coins", "durations", "levels"):
            check(took[key] == bought[key], f"tab B took the profile over with {key} {took[key]}, A had {bought[key]}")
        open_store(b)
        b.run("click Buy_Score_multiplier\nframes 2")
        both = b.wait_dump(lambda d: d["menu"]["coins"] < took["coins"], "tab B's 2x coins purchase", timeout=3)["menu"]
        check(both["levels"]["magnet"] == bought["levels"]["magnet"] and both["levels"]["multiplier"] > 0,
              f"tab B's levels after its purchase are {both['levels']}, A's {bought['levels']}")
        c = a.new_tab()
        c.page.navigate(c.url, timeout=60)
        wait_elsewhere(c, "tab C, beside B")
        play_here(c)
        c._await_ready(60)
        wait_elsewhere(b, "tab B, after C took the game over")
        check(kept(c.dump()["menu"]) == kept(both), f"tab C took over {kept(c.dump()['menu'])}, B had {kept(both)}")
        # The first tab, given its game away, takes it back through its button: a reload.
        play_here(a)
        a._await_ready(60)
        back = a.dump()["menu"]
        check(kept(back) == kept(both), f"tab A took the game back with {kept(back)}, C had {kept(both)}")
        wait_elsewhere(c, "tab C, after A took the game back")
        return (f"A bought the magnet (3000 -> {bought['coins']}), B took over and bought 2x coins (-> {both['coins']}); "
                f"C and then A took over with both ({back['coins']} coins, levels {back['levels']}); the others said so in French")


UNSAVED = "document.getElementById('meadowrun-unsaved')"


def test_cleared_store(ctx: Context) -> str:
    # The site's data cleared while the page is open (the browser's settings, or storage pressure)
    # closes the profile's database under the game: what is done after it must still be saved. And
    # a storage that refuses every write is said once, in the player's language, and the game goes
    # on until a copy goes through.
    origin = "/".join(ctx.url.split("/")[:3])
    clear = lambda game: game.page.send("Storage.clearDataForOrigin", {"origin": origin, "storageTypes": "indexeddb"})
    with ctx.open() as game:
        game.load()
        game.run(PAST_CONSENT + "prefs set CurrentLang string French\nprefs set TotalCoins int 1000\nscene Main Menu")
        clear(game)
        game.run("prefs set TotalCoins int 1111\nframes 2")
        check(not game.page.evaluate(UNSAVED), "the player was told of a store the page could open again")
        game.reload()
        after = game.dump()
        check(after["menu"]["coins"] == 1111, f"after the clear and a reload {after['menu']['coins']} coins, not 1111")
        check(after["prefs"].get("GDRPEnable") == 1, "the profile written again after the clear lacks the consent")
        # A storage that refuses every database: the game plays on and says so, once.
        game.page.evaluate("window.__mrOpen = IDBFactory.prototype.open; IDBFactory.prototype.open = function ()"
                           " { throw new DOMException('refused by the test', 'UnknownError'); }")
        clear(game)
        game.run("prefs set TotalCoins int 2222\nframes 2")
        told = game.page.wait_for(f"{UNSAVED} && {UNSAVED}.textContent", "the player to be told of a failed save",
                                  timeout=10)
        check(told.startswith("Ta progression ne peut pas être enregistrée"), f"told in another language than French: {told!r}")
        game.run("prefs set TotalCoins int 2345\nframes 2\nwait 2.5")  # the retries fail too
        said = [e for e in game.page.errors if "the profile could not be saved" in e]
        check(len(said) == 1, f"the page said {len(said)} times that the profile could not be saved, not once")
        check(game.dump()["menu"]["coins"] == 2345, "the game did not go on with the profile in memory")
        game.page.evaluate("IDBFactory.prototype.open = window.__mrOpen")
        game.page.wait_for(f"!{UNSAVED}", "a retried save to go through and the notice to go", timeout=10)
        game.reload()
        final = game.dump()["menu"]["coins"]
        check(final == 2345, f"after the storage came back and a reload {final} coins, not 2345")
        return f"cleared: written again (1111 coins after a reload); refused: told once in French, retried, 2345 coins kept"


def test_hidden_tab_pauses_run(ctx: Context) -> str:
    # A player whose page is hidden mid-run (another tab, another app) comes back to the pause
    # menu, not to a run that went on (or crashed) without her.
    with ctx.open() as game:
        game.load()
        game.run(PAST_CONSENT + "scene Game Play\nframes 10")
        game.touch_swipe(460, 640, 240, 640)  # the first touch starts the run, into the left lane
        game.wait_dump(lambda d: d["gameState"] == 2, "the run to start after the first touch", timeout=5)
        # The page hidden without a blur, as a phone's browser may hide it for another app or a
        # locked screen (a desktop's tab switch blurs the window too, which pauses the run by
        # itself): the hiding alone must pause the run. Back at once, before a frame could run.
        flip = ("(hidden) => { for (const [k, v] of [['hidden', hidden], ['visibilityState', hidden ? 'hidden' : 'visible']])"
                " Object.defineProperty(document, k, {value: v, configurable: true});"
                " document.dispatchEvent(new Event('visibilitychange')); }")
        game.page.evaluate(f"({flip})(true), ({flip})(false), 0")
        d = game.wait_dump(lambda d: shows(d, "PauseMenu"), "the pause menu after the page was hidden", timeout=3)
        check(d["timeScale"] == 0, f"the run's time scale is {d['timeScale']} under the pause menu")
        z = d["runner"]["z"]
        time.sleep(0.5)
        later = game.dump()
        check(later["runner"]["z"] == z and later["gameState"] == 2,
              f"the run went on while paused: z {z} -> {later['runner']['z']}, gameState {later['gameState']}")
        return f"hidden mid-run and back: the pause menu, time scale 0, the girl still at z {z}"


def test_save_during_copy_is_queued(ctx: Context) -> str:
    # A save that comes while a copy to IndexedDB runs waits for it and then goes: with each copy's
    # end reported late (a slow disk), the second coin count is written during the first copy,
    # and a reload at once after the run must find it.
    with ctx.open() as game:
        game.load()
        game.run(PAST_CONSENT + "scene Main Menu")
        game.page.evaluate("(() => { const sync = FS.syncfs; FS.syncfs = (load, done) => sync(load, (err) =>"
                           " load ? done(err) : setTimeout(() => done(err), 800)); })()")
        game.run("prefs set TotalCoins int 100\nframes 1\nprefs set TotalCoins int 4321\nframes 1")
        game.reload()
        coins = game.dump()["menu"]["coins"]
        check(coins == 4321, f"a reload at once after the run found {coins} coins, not the 4321 saved during a copy")
        return "the coins written during a slow copy were copied after it: 4321 after an immediate reload"


# What the site's server must send for each of its files, to any browser: (file, type).
SERVED = [
    ("index.html", "text/html; charset=utf-8"),
    ("meadowrun.js", "text/javascript"),
    ("meadowrun.wasm", "application/wasm"),  # without it no browser compiles the module as it streams
    ("meadowrun.data", "application/octet-stream"),
]


def http_get(url: str, accept: str | None) -> tuple[dict, bytes]:
    request = urllib.request.Request(url, headers={"Accept-Encoding": accept} if accept else {})
    with urllib.request.urlopen(request, timeout=30) as r:
        return {k.lower(): v for k, v in r.headers.items()}, r.read()


def decoded(encoding: str | None, body: bytes) -> bytes:
    if encoding is None:
        return body
    if encoding == "gzip":
        return gzip.decompress(body)
    if encoding == "br":
        if not shutil.which("brotli"):
            raise GameError("no brotli command to read the brotli answer with (scripts/setup-deps --web installs it)")
        return subprocess.run(["brotli", "-d", "-c"], input=body, capture_output=True, check=True).stdout
    raise GameError(f"an answer in the unknown encoding {encoding!r}")


def test_compressed_delivery(ctx: Context) -> str:
    # Each file as each kind of browser asks for it: the encoding it accepts, the file's own type,
    # Vary, and the very bytes of the file once decoded.
    for name, kind in SERVED:
        with open(os.path.join(ctx.site, name), "rb") as f:
            plain = f.read()
        for accept, expected in (("gzip, deflate, br", "br"), ("gzip, deflate", "gzip"), (None, None),
                                 ("br;q=0, gzip", "gzip")):
            headers, body = http_get(ctx.url + ("" if name == "index.html" else name), accept)
            what = f"{name} asked with Accept-Encoding {accept!r}"
            check(headers.get("content-encoding") == expected,
                  f"{what} came with Content-Encoding {headers.get('content-encoding')!r}, not {expected!r}")
            check(headers.get("content-type") == kind, f"{what} came as {headers.get('content-type')!r}, not {kind!r}")
            check("accept-encoding" in headers.get("vary", "").lower(), f"{what} came without Vary: Accept-Encoding")
            check(decoded(expected, body) == plain, f"{what}: the decoded answer is not the file")
    # The browser: the big files came compressed, and the module was compiled while it streamed.
    with ctx.open() as game:
        game.load()
        files = game.page.evaluate(
            "performance.getEntriesByType('resource').map(e => [e.name.split('/').pop(), e.transferSize,"
            " e.encodedBodySize, e.decodedBodySize])")
        streaming = game.page.evaluate("window.__mrTest.streaming")
        check(streaming == ["compiled"], f"the module's streaming compiles: {streaming} (one that compiled is right)")
        seen = {n: (t, enc, dec) for n, t, enc, dec in files}
        for name in ("meadowrun.js", "meadowrun.wasm", "meadowrun.data"):
            check(name in seen, f"the page did not load {name}")
            t, enc, dec = seen[name]
            check(enc < 0.7 * dec, f"{name} came as {enc} bytes for {dec}: not compressed")
        nav = game.page.evaluate("(() => { const n = performance.getEntriesByType('navigation')[0];"
                                 " return [n.transferSize, n.decodedBodySize]; })()")
        wire = sum(v[0] for v in seen.values()) + nav[0]
        whole = sum(v[2] for v in seen.values()) + nav[1]
    return (f"{len(SERVED)} files x 4 Accept-Encodings right (type, encoding, Vary, bytes); the page got "
            f"{wire:,} bytes for {whole:,}, the module compiled while it streamed")


def test_install_manifest(ctx: Context) -> str:
    # What a phone reads to offer "add to home screen": the manifest as chromium parses it, with
    # every icon it names there and drawable at its stated size, the page's own icon links too.
    with ctx.open() as game:
        game.load()
        page = game.page
        reply = page.send("Page.getAppManifest")
        check(reply.get("url", "").endswith("/manifest.webmanifest"), f"the page links no manifest ({reply.get('url')!r})")
        check(not reply.get("errors"), f"chromium finds the manifest wrong: {reply.get('errors')}")
        m = json.loads(reply.get("data") or "{}")
        for key, ok in (("name", lambda v: v == "Meadow Run"), ("short_name", lambda v: bool(v) and len(v) <= 12),
                        ("display", lambda v: v in ("fullscreen", "standalone")),
                        ("orientation", lambda v: str(v).startswith("portrait")),
                        ("theme_color", lambda v: bool(re.fullmatch(r"#[0-9a-fA-F]{6}", str(v)))),
                        ("background_color", lambda v: bool(re.fullmatch(r"#[0-9a-fA-F]{6}", str(v)))),
                        ("start_url", lambda v: v in ("./", "/", "index.html"))):
            check(ok(m.get(key)), f"the manifest's {key} is {m.get(key)!r}")
        icons = [(i.get("src"), i.get("sizes"), i.get("type")) for i in m.get("icons", [])]
        links = page.evaluate("[...document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]')]"
                              ".map(l => l.getAttribute('href'))")
        check({s for _, s, _ in icons} >= {"192x192", "512x512"}, f"the manifest's icons are {icons}: a phone asks for 192 and 512")
        drawn = []
        for src, sizes, kind in icons + [(href, None, None) for href in links]:
            got = page.evaluate(
                f"fetch({json.dumps(src)}).then(async r => {{ if (!r.ok) return [r.status];"
                " const b = await createImageBitmap(await r.blob()); return [r.status, r.headers.get('content-type'), b.width, b.height]; })"
                ".catch(e => [String(e)])", await_promise=True)
            check(got[0] == 200 and len(got) == 4, f"the icon {src} did not load as a picture: {got}")
            if sizes:
                check(f"{got[2]}x{got[3]}" == sizes and got[1] == kind,
                      f"the icon {src} is {got[2]}x{got[3]} {got[1]}, the manifest says {sizes} {kind}")
            drawn.append(f"{src} {got[2]}x{got[3]}")
        return f"manifest right ({m['display']}, {m['orientation']}, {m['theme_color']}); icons: {', '.join(drawn)}"


def test_offline_play(ctx: Context) -> str:
    # A second visit with the network switched off: the game starts from the offline copy alone.
    with ctx.open() as game:
        game.load()
        page = game.page
        # `ready` holds an active worker, which may still be activating: wait for it to be done.
        version = page.evaluate(
            "navigator.serviceWorker.ready.then(r => r.active.state === 'activated' ? r.active.scriptURL :"
            " new Promise(done => r.active.addEventListener('statechange',"
            " e => e.target.state === 'activated' && done(e.target.scriptURL))))", await_promise=True, timeout=60)
        page.send("Network.enable")
        page.send("Network.emulateNetworkConditions",
                  {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        asked = len(ctx.server.requests)
        game.reload()
        check(page.evaluate("!!navigator.serviceWorker.controller"), "the reloaded page is not the offline copy's")
        game.run(PAST_CONSENT + "scene Game Play\nframes 10")
        d = game.dump()
        check(d["scene"] == "Game Play" and d["gameState"] == 1, f"offline, the run did not start: {d.get('scene')} {d.get('gameState')}")
        late = ctx.server.requests[asked:]
        check(not late, f"offline, the page still asked the server for {late[:5]}")
        kept = page.evaluate("caches.keys()", await_promise=True)
        return (f"offline, a reload started the game from {version.split('/')[-1]}'s copy {kept} (a run waiting for "
                f"its touch); no request reached the server")


def next_version(folder: str) -> str:
    """Makes the site in folder a new version, as a new build would: index.html carries a mark, and
    sw.js names the new file's hash and a new version (its compressed copies are gone, so the
    server sends the file itself)."""
    index = os.path.join(folder, "index.html")
    with open(index, "rb") as f:
        page = f.read().replace(b"<head>", b'<head>\n<meta name="mr-test-version" content="2">', 1)
    with open(index, "wb") as f:
        f.write(page)
    for suffix in (".gz", ".br"):
        for name in ("index.html", "sw.js"):
            if os.path.exists(os.path.join(folder, name + suffix)):
                os.remove(os.path.join(folder, name + suffix))
    worker = os.path.join(folder, "sw.js")
    with open(worker) as f:
        text = f.read()
    text, n = re.subn(r'\["index.html", "[0-9a-f]{64}"\]', f'["index.html", "{hashlib.sha256(page).hexdigest()}"]', text)
    text, m = re.subn(r'^const VERSION = "([0-9a-f]+)";', 'const VERSION = "next";', text, flags=re.M)
    if n != 1 or m != 1:
        raise GameError("sw.js does not name index.html's hash and a VERSION as scripts/web writes them")
    with open(worker, "w") as f:
        f.write(text)
    return "next"


def test_update_at_next_launch(ctx: Context) -> str:
    # A player with the game open while a new version is put up: a reload keeps the version she
    # has, and the new one is hers when she launches the game again (no page of the old one open).
    folder = tempfile.mkdtemp(prefix="meadowrun-update-")
    try:
        site = os.path.join(folder, "site")
        shutil.copytree(ctx.site, site)
        marked = "!!document.querySelector('meta[name=mr-test-version]')"
        with SiteServer(site) as server:
            game = ctx.open()
            game.url = server.url
            with game:
                game.load()
                game.page.evaluate(
                    "navigator.serviceWorker.ready.then(r => r.active.state === 'activated' || new Promise(done =>"
                    " r.active.addEventListener('statechange', e => e.target.state === 'activated' && done(true))))",
                    await_promise=True, timeout=60)
                game.reload()
                check(game.page.evaluate("!!navigator.serviceWorker.controller"), "the second load is not the offline copy's")
                next_version(site)
                # The browser looks for a new sw.js at each launch; asking now spares the wait.
                game.page.evaluate(
                    "navigator.serviceWorker.getRegistration().then(r => r.update()).then(() =>"
                    " navigator.serviceWorker.getRegistration()).then(r => new Promise(done => { const t = () =>"
                    " r.waiting ? done(true) : setTimeout(t, 50); t(); }))", await_promise=True, timeout=60)
                game.reload()
                check(not game.page.evaluate(marked), "a reload with the old version open got the new version's page")
                keys = game.page.evaluate("caches.keys()", await_promise=True)
                check(len(keys) == 2, f"while the old version runs, the copies are {keys} (the old and the waiting new one)")
                game.page.navigate("about:blank")  # the game closed: no page of the old version is open
                game.load()
                check(game.page.evaluate(marked), "the next launch did not get the new version's page")
                keys = game.page.evaluate("caches.keys()", await_promise=True)
                check(keys == ["meadowrun-next"], f"after the next launch the copies are {keys}, not only the new one")
                d = game.dump()
                check(d.get("scene") in ("Splash", "Main Menu"), f"the new version's game is in scene {d.get('scene')!r}")
        return "a reload kept the running version (the new one waiting); the next launch started the new one, its copy alone left"
    finally:
        shutil.rmtree(folder, ignore_errors=True)


LANGUAGE_SCRIPT = (PAST_CONSENT + "scene Main Menu\nwait 1\nclick Languages\nframes 5\nclick {toggle}\n"
                   "frames 5\nclick LanguagesBack\nwait 1\n")

SMALL_W, SMALL_H = 180, 320  # both pictures at a quarter of the canvas: glyph shapes kept, pixel grid not


def desktop_picture(ctx: Context, toggle: str, folder: str) -> bytes:
    if not ctx.desktop:
        raise GameError("no desktop build to compare with: build the dev preset (scripts/build dev) "
                        "or give --desktop PATH")
    out = os.path.join(folder, f"desktop-{toggle}.png")
    script = os.path.join(folder, f"{toggle}.txt")
    with open(script, "w") as f:
        f.write(LANGUAGE_SCRIPT.format(toggle=toggle) + f"screenshot {out}\n")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    r = subprocess.run([ctx.desktop, "--prefs", ":memory:", "--script", script], env=env,
                       capture_output=True, text=True, timeout=120)
    if r.returncode != 0 or not os.path.exists(out):
        raise GameError(f"the desktop build made no picture for {toggle} (exit {r.returncode}): {r.stderr[-400:]}")
    with open(out, "rb") as f:
        return f.read()


def picture_distance(b: bytes, a: bytes, e: bytes) -> dict:
    """b (the browser's picture) against a (the desktop's, same language) and e (the desktop's in
    English), all RGBA at SMALL_W x SMALL_H. The text mask is where a and e differ strongly: the
    letters that change with the language (both desktop pictures are the same frames of the same
    deterministic script, so nothing else differs there)."""
    n = SMALL_W * SMALL_H
    mask = []
    whole = 0
    for i in range(n):
        o = i * 4
        dae = max(abs(a[o] - e[o]), abs(a[o + 1] - e[o + 1]), abs(a[o + 2] - e[o + 2]))
        whole += abs(b[o] - a[o]) + abs(b[o + 1] - a[o + 1]) + abs(b[o + 2] - a[o + 2])
        if dae > 48:
            mask.append(o)

    def mean(x: bytes, y: bytes) -> float:
        if not mask:
            return 0.0
        return sum(abs(x[o] - y[o]) + abs(x[o + 1] - y[o + 1]) + abs(x[o + 2] - y[o + 2]) for o in mask) / (3 * len(mask))

    return {"mask": len(mask) / n, "whole": whole / (3 * n), "ba": mean(b, a), "be": mean(b, e), "ae": mean(a, e)}


# What a right picture keeps within. Measured here (chromium's SwiftShader at 540 x 960 against the
# desktop's llvmpipe at 720 x 1280, both scaled to 180 x 320): the right Arabic and Hindi menus are
# 10-11% of the languages' difference off in the letters and about 2 per channel off as a whole
# (the smaller glyph size, GL's rounding, the meadow's motion). Arabic in another face (DejaVu's)
# measures 37%, the other script's menu 59-64%, the English menu 100%; a blank picture is far off
# as a whole.
TEXT_LIMIT = 0.25  # share of the languages' own difference the browser's letters may differ by
WHOLE_LIMIT = 8.0  # mean difference per channel (0-255) over the whole picture


def judge(dist: dict) -> str | None:
    """None for a picture that is right, else why not."""
    if dist["mask"] < 0.002:
        return f"the two languages' desktop pictures hardly differ ({dist['mask']:.2%} of pixels): nothing to judge by"
    if dist["whole"] > WHOLE_LIMIT:
        return f"the picture as a whole is {dist['whole']:.1f} off per channel (limit {WHOLE_LIMIT})"
    if dist["ba"] > TEXT_LIMIT * dist["ae"]:
        return (f"the letters are {dist['ba']:.1f} off the desktop's, {dist['ba'] / dist['ae']:.0%} of the "
                f"difference between the languages (limit {TEXT_LIMIT:.0%})")
    return None


def test_arabic_and_hindi_text(ctx: Context) -> str:
    folder = tempfile.mkdtemp(prefix="meadowrun-text-")
    try:
        english = desktop_picture(ctx, "englishToggle", folder)
        desktops = {t: desktop_picture(ctx, t, folder) for t in ("arabicToggle", "hindiToggle")}
        notes = []
        with ctx.open() as game:
            game.load()
            _, _, e = game.decode(english, SMALL_W, SMALL_H)
            small = {t: game.decode(p, SMALL_W, SMALL_H)[2] for t, p in desktops.items()}
            for language, toggle, other in (("Arabic", "arabicToggle", "hindiToggle"),
                                            ("Hindi", "hindiToggle", "arabicToggle")):
                game.run(LANGUAGE_SCRIPT.format(toggle=toggle))
                d = game.dump()
                check(d["menu"]["language"] == language, f"the language is {d['menu']['language']}, not {language}")
                shot = game.screenshot()
                with open(os.path.join(ctx.results, f"text-{language.lower()}-browser.png"), "wb") as f:
                    f.write(shot)
                shutil.copy(os.path.join(folder, f"desktop-{toggle}.png"),
                            os.path.join(ctx.results, f"text-{language.lower()}-desktop.png"))
                sw, sh, b = game.decode(shot, SMALL_W, SMALL_H)
                a = small[toggle]
                dist = picture_distance(b, a, e)
                why = judge(dist)
                check(why is None, f"{language}: {why}")
                # The same yardstick must turn down what is plainly wrong, or it proves nothing: the
                # English screen, the other script's screen and a blank picture.
                for wrong, picture in (("the English", e), ("the other script's", small[other]),
                                       ("a blank", bytes([b[0], b[1], b[2], 255]) * (SMALL_W * SMALL_H))):
                    check(judge(picture_distance(picture, a, e)) is not None,
                          f"{language}: the tolerance would pass {wrong} picture")
                notes.append(f"{language} {sw}x{sh}: letters {dist['ba']:.1f} off "
                             f"({dist['ba'] / dist['ae']:.0%} of the languages' {dist['ae']:.1f}), whole {dist['whole']:.1f}")
        return "; ".join(notes)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def test_sound_unlocks_on_first_touch(ctx: Context) -> str:
    with ctx.open() as game:
        game.load()
        game.run(PAST_CONSENT + "scene Main Menu\nwait 0.5")
        states = game.page.wait_for("window.__mrTest.audio.length && window.__mrTest.audio.map(a => a.state)",
                                    "the page's audio context", timeout=10)
        check(states == ["suspended"] * len(states),
              f"before any input the audio contexts are {states}; a phone's browser keeps them suspended")
        check(game.page.evaluate("window.__mrTest.peak") == 0, "sound came out before any input")
        check(game.page.evaluate("!!(window.Module && Module.SDL2 && window.__mrTest.audio.includes(Module.SDL2.audioContext))"),
              "SDL's audio context (Module.SDL2.audioContext) is not among the contexts the page made")
        game.touch_tap(620, 640)  # on the meadow right of the girl, clear of the menu's buttons
        game.page.wait_for("window.__mrTest.audio.every(a => a.state === 'running')",
                           "the audio context to run after the first touch", timeout=5)
        peak = game.page.wait_for("window.__mrTest.peak > 0.001 && window.__mrTest.peak",
                                  "the menu's music in the audio output", timeout=5)
        return (f"{len(states)} context(s), SDL's among them, suspended before input, running after one touch; "
                f"output peak {peak:.3f}")


TESTS = [
    ("websocket_framing", test_websocket_framing),
    ("page_loads", test_page_loads),
    ("loading_bar", test_loading_bar),
    ("compressed_delivery", test_compressed_delivery),
    ("install_manifest", test_install_manifest),
    ("offline_play", test_offline_play),
    ("update_at_next_launch", test_update_at_next_launch),
    ("main_menu_and_consent", test_main_menu_and_consent),
    ("touch_swipe_changes_lane", test_touch_swipe_changes_lane),
    ("phone_turned_sideways", test_phone_turned_sideways),
    ("tall_phone_has_no_bars", test_tall_phone_has_no_bars),
    ("dense_screen_scales_its_3d", test_dense_screen_scales_its_3d),
    ("profile_survives_reload", test_profile_survives_reload),
    ("one_profile_across_tabs", test_one_profile_across_tabs),
    ("cleared_store", test_cleared_store),
    ("hidden_tab_pauses_run", test_hidden_tab_pauses_run),
    ("save_during_copy_is_queued", test_save_during_copy_is_queued),
    ("arabic_and_hindi_text", test_arabic_and_hindi_text),
    ("sound_unlocks_on_first_touch", test_sound_unlocks_on_first_touch),
]


def find_desktop(given: str | None) -> str | None:
    if given:
        return given
    for preset in ("dev", "release"):
        path = os.path.join(REPO, "build", preset, "meadowrun")
        if os.access(path, os.X_OK):
            return path
    return None


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", required=True, help="the built site folder (index.html, meadowrun.js/.wasm/.data)")
    parser.add_argument("--desktop", help="the desktop meadowrun to compare pictures with (default: build/dev or build/release)")
    parser.add_argument("--results", help="where pictures and a failed test's console go (default: build/web-tests/TIME)")
    parser.add_argument("--only", help="comma-separated test names")
    args = parser.parse_args(argv)

    chosen = TESTS
    if args.only:
        names = set(args.only.split(","))
        unknown = names - {n for n, _ in TESTS}
        if unknown:
            parser.error(f"no test {', '.join(sorted(unknown))} (there are {', '.join(n for n, _ in TESTS)})")
        chosen = [(n, f) for n, f in TESTS if n in names]
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        parser.error(f"{args.site} holds no index.html")
    results = args.results or os.path.join(REPO, "build", "web-tests", time.strftime("%Y%m%d-%H%M%S"))
    os.makedirs(results, exist_ok=True)

    # A CI's timeout ends the run with SIGTERM: unwinding closes each browser and its profile.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    failed = 0
    started = time.monotonic()
    with SiteServer(args.site) as server:
        ctx = Context(server.url, find_desktop(args.desktop), results, args.site)
        ctx.server = server
        for name, fn in chosen:
            t0 = time.monotonic()
            ctx.game, ctx.test = None, name
            try:
                note, ok = fn(ctx), True
            except (GameError, DevToolsError, AssertionError, OSError, subprocess.SubprocessError) as e:
                note, ok = str(e) or type(e).__name__, False
            except Exception as e:  # a fault of the test itself: say where
                note, ok = f"{type(e).__name__}: {e} at {traceback.extract_tb(e.__traceback__)[-1].lineno}", False
            if not ok:
                failed += 1
                saved = ctx.game.kept if ctx.game else []
                if saved:
                    note += f" [kept: {', '.join(saved)}]"
            print(f"{name:32} {'PASS' if ok else 'FAIL'} {time.monotonic() - t0:6.1f} s  {note}", flush=True)
    total = time.monotonic() - started
    print(f"{len(chosen) - failed} of {len(chosen)} browser tests passed in {total:.1f} s; results in {results}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
