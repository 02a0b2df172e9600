// WindowedRunner: the game in a real window — SDL2 window and GL view, shaped UI text, SDL_mixer
// sound — driven by the player, or by a session script (`--script FILE`) with the same commands as
// headless runs plus `screenshot PATH`, which is how pictures of given moments are taken.
//
// Run owns the whole process on the desktop. Its parts (Open, the frame steps, Close) serve a host
// that owns the loop itself: a browser page calls a frame step from each animation frame.
#pragma once
#include <string>
#include <string_view>

#include "app/HeadlessRunner.h"

class HouseAdsSdk;

class WindowedRunner {
public:
    static constexpr int kWindowError = 1;
    /// The whole windowed process. Returns the exit code.
    static int Run(const HeadlessOptions& options);

    /// Loads the settings, opens the window, the renderer, the sound and the house ads, makes the
    /// store of `options` current and starts the session at build position 0. Returns kOk, or an
    /// exit code with its reason told on standard error (nothing is left open then).
    static int Open(const HeadlessOptions& options, const std::string& platformName);
    /// Handles the window's pending events; false once the window was asked to close or the game
    /// asked to quit.
    static bool PumpEvents();
    /// One frame as a player plays it: the frame of `seconds` (real time), shown; F12 saves a
    /// picture under screenshots/.
    static void PlayFrame(double seconds);
    /// One frame of a script: events, the frame of `seconds`, shown.
    static void ScriptFrame(double seconds);
    /// The game view at the canvas size (720 x 1280), offscreen, written as a PNG at `path` (its
    /// folder made). Returns "" or why it failed.
    static std::string Screenshot(const std::string& path);
    /// The page showing the window was hidden or shown again (see SdlWindow::SetVisible).
    static void SetVisible(bool visible);
    /// The house ads the `ads` commands drive; only between Open and Close.
    static HouseAdsSdk& Ads();
    /// Ends the session (OnApplicationQuit, the store's last commit) and closes everything Open made.
    static void Close();
};
