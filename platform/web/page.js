// The browser's side of the game, run inside the module before main (emcc --pre-js): the profile
// folder kept in IndexedDB, the sound paused with a hidden tab, and the pieces of the page API
// (platform/web/shell.html) that need the module's file system.
//
// Profile: the folder is read back from IndexedDB before main runs (a run dependency holds main
// until then), so the preference store opens on what the last visit saved. After a frame whose
// preferences reached the file the game calls mrSaveProfile; one copy to IndexedDB runs at a time
// and a request during it queues exactly one more, so the last write is always copied.

Module.preRun = Module.preRun || [];
Module.preRun.push(function mountProfile() {
  const dir = "/profile";
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency("meadowrun-profile");
  FS.syncfs(true, function (err) {
    // A profile that cannot be read back starts fresh; the store says so in its own log line.
    if (err) console.warn("Meadow Run: the saved profile could not be read: " + err);
    removeRunDependency("meadowrun-profile");
  });
});

(function () {
  let saving = false, again = false;
  let waiting = [];

  function save() {
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (err) {
      if (err) console.error("Meadow Run: the profile could not be saved: " + err);
      saving = false;
      if (again) {
        again = false;
        save();
        return;
      }
      const done = waiting;
      waiting = [];
      done.forEach((f) => f());
    });
  }
  Module.mrSaveProfile = save;
  // Resolves once no copy is running or queued.
  Module.mrProfileSaved = () => (saving ? new Promise((resolve) => waiting.push(resolve)) : Promise.resolve());
})();

// The game view (720 x 1280) as a PNG data URL, drawn offscreen as the `screenshot` command draws.
Module.mrScreenshotDataUrl = function () {
  const path = "/tmp/meadowrun-view.png";
  const error = Module.ccall("mr_web_screenshot", "string", ["string"], [path]);
  if (error) throw new Error(error);
  const bytes = FS.readFile(path);
  FS.unlink(path);
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return "data:image/png;base64," + btoa(text);
};

// A hidden tab or a phone turned sideways pauses the game at once, as a window losing focus does,
// and a hidden tab's sound stops until the tab is back. Browsers start sound only after a touch or a key: any of them resumes it.
(function () {
  function audio() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  // The game is out of sight in a hidden tab and on a phone held sideways (its view would be a
  // thin strip): either pauses a running run. A sideways phone is told, in the player's language,
  // to turn back; a desktop window of any shape just shows the game.
  const sideways = window.matchMedia("(orientation: landscape) and (pointer: coarse)");
  function away() {
    if (!Module.calledRun) return;
    const turn = document.getElementById("turn");
    if (turn) {
      if (sideways.matches) turn.textContent = Module.ccall("mr_web_turn_text", "string", [], []);
      turn.classList.toggle("hidden", !sideways.matches);
    }
    Module.ccall("mr_web_set_hidden", null, ["number"], [document.hidden || sideways.matches ? 1 : 0]);
  }
  sideways.addEventListener("change", away);
  window.meadowrun.ready.then(away, () => {});
  document.addEventListener("visibilitychange", function () {
    const hidden = document.hidden;
    away();
    const ctx = audio();
    if (!ctx) return;
    // A context closed meanwhile (the game ended) refuses; that is no fault of the page.
    if (hidden && ctx.state === "running") ctx.suspend().catch(() => {});
    else if (!hidden && ctx.state === "suspended") ctx.resume().catch(() => {});
  });
  // A phone's first tap asks for the whole screen, held upright, where the browser allows it (an
  // installed game already has both; iPhones give neither to a page).
  function fullscreenOnce() {
    document.removeEventListener("touchend", fullscreenOnce, true);
    const root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen || !window.matchMedia("(pointer: coarse)").matches) return;
    root.requestFullscreen({navigationUI: "hide"})
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("portrait"))
      .catch(() => {});
  }
  document.addEventListener("touchend", fullscreenOnce, true);
  function resumeOnGesture() {
    const ctx = audio();
    if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume().catch(() => {});
  }
  for (const type of ["touchstart", "touchend", "mousedown", "keydown"])
    document.addEventListener(type, resumeOnGesture, {capture: true, passive: true});
})();

// Leaving the page: whatever was written and not yet copied is copied now, as far as the browser
// lets a leaving page finish.
window.addEventListener("pagehide", function () {
  if (Module.calledRun) Module.mrSaveProfile();
});
