// BrowserRunner: the game in a browser page (WebAssembly + WebGL2), the window's own code driven
// by the browser's animation frames instead of a loop of its own.
//
// The page (platform/web/page.js) reads the profile folder back from IndexedDB before main runs;
// Start then opens the game as the desktop window does and hands every frame step to the browser.
// Each step pumps the events and runs one frame: a frame of the script the page asked for
// (`window.meadowrun.run`, at the fixed frame time, one frame per animation frame so the player
// sees every one), or else one played frame of real time. After a frame whose preferences reached
// the profile file the page is asked to copy the folder to IndexedDB (it keeps one copy running
// and one queued at most). One tab owns the profile; when another takes it, this one stops (LetGo)
// before the page's last copy. A hidden tab pauses the game as a window losing focus does.
#pragma once
#include <string>

#include "app/HeadlessRunner.h"

class BrowserRunner {
public:
    /// The folder the page keeps in IndexedDB; the profile lives in it.
    static constexpr const char* kProfileDir = "/profile";

    /// From main: opens the game and gives its frames to the browser. Returns at once; the exit code
    /// of a start that failed (the page shows why).
    static int Start();

    /// Queues `text` (script lines) as the page's run `id`; the page is told its replies (the `dump`
    /// lines), its notes and any script error once its last command has run.
    static void QueueRun(int id, std::string text);
    /// The state as the `dump` command prints it, now, between frames; "null" before the game started.
    static std::string DumpNow();
    /// The game view as a PNG written at `path` in the page's file system; "" or why it failed.
    static std::string ScreenshotNow(const std::string& path);
    /// Another tab takes the profile: no frame runs here again, and every write so far is in the
    /// profile file for the page's last copy to IndexedDB.
    static void LetGo();
    /// The game went out of the player's sight (true: a hidden tab, a phone turned sideways) or
    /// came back.
    static void SetHidden(bool hidden);
};
