// The browser's side of the game, run inside the module before main (emcc --pre-js): the profile
// folder kept in IndexedDB and owned by one tab at a time, the sound paused with a hidden tab, and
// the pieces of the page API (platform/web/shell.html) that need the module's file system.
//
// Profile: the folder is read back from IndexedDB before main runs (a run dependency holds main
// until then), so the preference store opens on what the last visit saved. After a frame whose
// preferences reached the file the game calls mrSaveProfile; one copy to IndexedDB runs at a time
// and a request during it queues exactly one more, so the last write is always copied.

// One tab owns the profile at a time (the Web Lock "meadowrun-profile", held for as long as the
// tab plays): two tabs with copies of their own would each overwrite the other's purchases. A tab
// that finds the lock taken starts no game; it says the game is open elsewhere and offers to play
// here. Taking over asks the owner on a BroadcastChannel; the owner stops its game, makes its last
// copy to IndexedDB, lets go, and the new owner reads the profile afresh. An owner that gave the
// profile away takes it back through a reload, which reads it afresh too.
const PROFILE_DIR = "/profile";
const PROFILE_LOCK = "meadowrun-profile";
const TAKE_ON_LOAD = "meadowrun-take"; // sessionStorage: this reload is to take the profile over
let profileOwned = false; // this tab's copies may reach IndexedDB

// The page's own texts in the player's language, from the game's phrase table (content/data). The
// language is the profile's; a tab without the profile asks the owner, or goes by the browser's.
const pageText = (function () {
  const byCode = {de: "German", en: "English", ru: "Russian", fr: "French", zh: "Chinese", ja: "Japanese",
                  hi: "Hindi", es: "Spanish", ar: "Arabic"};
  let table = null;
  function phrases() {
    if (!table) {
      try {
        table = JSON.parse(FS.readFile("/content/data/phrases.json", {encoding: "utf8"})).phrases;
      } catch (e) {
        return null; // the data file is still on its way
      }
    }
    return table;
  }
  return {
    browserLanguage() {
      for (const tag of navigator.languages || [navigator.language || ""]) {
        const name = byCode[String(tag).slice(0, 2).toLowerCase()];
        if (name) return name;
      }
      return "English";
    },
    profileLanguage() {
      try {
        return JSON.parse(Module.ccall("mr_web_dump", "string", [], [])).prefs.CurrentLang || null;
      } catch (e) {
        return null;
      }
    },
    // Calls back with the phrase once the phrase table is in the file system.
    get(phrase, language, then) {
      const t = phrases();
      if (!t) {
        setTimeout(() => pageText.get(phrase, language, then), 50);
        return;
      }
      then((t[phrase] && t[phrase][language]) || phrase);
    },
  };
})();

// A notice over the game (the page's own elements, made here so that the shell stays the loading
// screen's): "open elsewhere" covers the page and holds a button; "cannot save" is a strip on top.
function pageNotice(id, cover) {
  let el = document.getElementById(id);
  if (!el) {
    el = document.createElement("div");
    el.id = id;
    el.dir = "auto";
    el.style.cssText = cover
      ? "position:fixed;inset:0;z-index:10;display:flex;flex-direction:column;align-items:center;justify-content:center;" +
        "gap:24px;padding:24px;box-sizing:border-box;background:#1b3a22;color:#fff;text-align:center;" +
        "font:600 22px/1.4 system-ui,-apple-system,'Segoe UI',Roboto,sans-serif"
      : "position:fixed;left:0;right:0;top:0;z-index:9;padding:max(10px,env(safe-area-inset-top)) 16px 10px;background:rgba(120,30,20,.92);color:#fff;" +
        "text-align:center;font:500 16px/1.35 system-ui,-apple-system,'Segoe UI',Roboto,sans-serif;pointer-events:none";
    document.body.appendChild(el);
  }
  return el;
}

(function () {
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(PROFILE_LOCK) : null;
  let release = null; // lets go of the lock

  function hold(start) {
    return new Promise((resolve) => {
      profileOwned = true;
      release = resolve;
      const cover = document.getElementById("meadowrun-elsewhere");
      if (cover) cover.remove();
      start();
    });
  }

  function takeOver(start) {
    navigator.locks.request(PROFILE_LOCK, () => hold(start));
    if (channel) channel.postMessage({type: "take"});
  }

  function showElsewhere(language, onPlay) {
    const cover = pageNotice("meadowrun-elsewhere", true);
    cover.textContent = "";
    const text = document.createElement("div");
    const button = document.createElement("button");
    button.style.cssText = "font:inherit;padding:12px 28px;border:0;border-radius:10px;background:#8fd14f;color:#1b3a22";
    cover.append(text, button);
    pageText.get("The game is open in another tab.", language, (t) => (text.textContent = t));
    pageText.get("PLAY HERE", language, (t) => (button.textContent = t));
    button.addEventListener("click", () => {
      button.disabled = true;
      onPlay();
    }, {once: true});
  }

  // A tab without the profile: in the owner's language when the owner answers at once.
  function elsewhere(start) {
    let shown = false;
    const showIn = (language) => {
      if (shown) return;
      shown = true;
      showElsewhere(language, () => takeOver(start));
    };
    if (channel) {
      const listen = (e) => {
        if (e.data && e.data.type === "language" && e.data.language) showIn(e.data.language);
      };
      channel.addEventListener("message", listen);
      channel.postMessage({type: "language?"});
    }
    setTimeout(() => showIn(pageText.browserLanguage()), 300);
  }

  function handOver() {
    if (!profileOwned || !release) return; // given away already, or on its way
    const letGo = release;
    release = null;
    const language = pageText.profileLanguage() || pageText.browserLanguage();
    Module.ccall("mr_web_let_go", null, [], []);
    Module.mrSaveProfile();
    Module.mrProfileSaved().then(() => {
      profileOwned = false;
      letGo();
      showElsewhere(language, () => {
        sessionStorage.setItem(TAKE_ON_LOAD, "1");
        location.reload();
      });
    });
  }

  if (channel) {
    channel.addEventListener("message", (e) => {
      if (!profileOwned || !e.data) return;
      if (e.data.type === "take") window.meadowrun.ready.then(handOver, () => {});
      else if (e.data.type === "language?" && Module.calledRun)
        channel.postMessage({type: "language", language: pageText.profileLanguage()});
    });
  }

  // Calls start once this tab owns the profile.
  Module.mrOwnProfile = function (start) {
    if (!navigator.locks) {
      // A browser without Web Locks: every tab plays on its own copy, as before there was a lock.
      profileOwned = true;
      start();
      return;
    }
    if (sessionStorage.getItem(TAKE_ON_LOAD)) {
      sessionStorage.removeItem(TAKE_ON_LOAD);
      takeOver(start);
      return;
    }
    navigator.locks.request(PROFILE_LOCK, {ifAvailable: true}, (lock) => (lock ? hold(start) : elsewhere(start)));
  };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function mountProfile() {
  addRunDependency("meadowrun-profile");
  Module.mrOwnProfile(function () {
    FS.mkdir(PROFILE_DIR);
    FS.mount(IDBFS, {}, PROFILE_DIR);
    FS.syncfs(true, function (err) {
      // A profile that cannot be read back starts fresh; the store says so in its own log line.
      if (err) console.warn("Meadow Run: the saved profile could not be read: " + err);
      removeRunDependency("meadowrun-profile");
    });
  });
});

// A storage that fails is seen: a database the browser closed under the page (its site data
// cleared, its storage evicted) refuses every later copy, so a failed copy drops it and the next one
// opens it afresh; a fresh database lacks every file, so the whole profile is written again. The
// first copy into a database cleared a moment ago can fail once more while the browser finishes
// the clear, so only a third failure in a row tells the player (once); the game plays on with the
// profile in memory, and the copy is tried again every few seconds until one goes through.
(function () {
  const RETRY_MS = 2000;
  const AFRESH_TRIES = 2; // failed copies in a row tried again at once, each on a database opened afresh
  let saving = false, again = false;
  let failures = 0, retry = null;
  let waiting = [];

  function cannotSave(err) {
    console.error("Meadow Run: the profile could not be saved: " + err);
    const notice = pageNotice("meadowrun-unsaved", false);
    const language = pageText.profileLanguage() || pageText.browserLanguage();
    pageText.get("Your progress cannot be saved right now. Play on: the game keeps trying.", language,
                 (t) => (notice.textContent = t));
  }

  function saved() {
    const notice = document.getElementById("meadowrun-unsaved");
    if (notice) {
      notice.remove();
      console.log("Meadow Run: the profile is saved again");
    }
  }

  // The file system's copy keeps its database open for good, and when the read of a closed one
  // fails it calls back with no error and no entries (and throws, and the copy never ends): the
  // page drops the database after a failed copy, and turns a copy with nothing to compare into an
  // error.
  // (Before main: the file system's library is made after this file.)
  Module.preRun.push(function guardCopies() {
    const reconcile = IDBFS.reconcile;
    IDBFS.reconcile = function (src, dst, callback) {
      if (!src || !src.entries || !dst || !dst.entries) return callback(new Error("the profile's database closed during a copy"));
      return reconcile.apply(this, arguments);
    };
  });

  function save() {
    if (!profileOwned) return; // another tab owns the profile now: this copy is out of date
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) {
        delete IDBFS.dbs[PROFILE_DIR];
        if (++failures <= AFRESH_TRIES) {
          console.log("Meadow Run: the profile's copy failed (" + err + "); it is written again afresh");
          again = true; // at once, on the database opened afresh
        } else if (!document.getElementById("meadowrun-unsaved")) cannotSave(err);
      } else if (failures > 0) {
        failures = 0;
        saved();
      }
      if (again) {
        again = false;
        save();
        return;
      }
      if (failures > 0 && !retry) retry = setTimeout(() => { retry = null; save(); }, RETRY_MS);
      const done = waiting;
      waiting = [];
      done.forEach((f) => f());
    });
  }
  Module.mrSaveProfile = save;
  // Resolves once no copy is running or queued (a copy that failed counts as done: the game plays
  // on in memory).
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
