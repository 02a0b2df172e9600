// Engine: the frame loop. One call of Frame() is one frame, in this order:
//   input -> start steps due -> fixed steps (FixedUpdate, then physics with its trigger events)
//   -> Update -> due timed calls -> routines -> tweens -> LateUpdate -> render
//   -> end-of-frame destruction -> a requested scene load -> preference commit.
// The platform owns the clock: the window passes real frame times, headless runs a fixed one.
#pragma once
#include <functional>

namespace eng {

class Engine {
public:
    /// Runs one frame of `unscaledSeconds` (clamped to 1/3 s).
    static void Frame(double unscaledSeconds);
    /// Called once per frame after LateUpdate (the window draws here; headless leaves it empty).
    static void SetRenderHook(std::function<void()> hook);
    /// Extra work right after input is applied (UI pointer routing).
    static void SetInputHook(std::function<void()> hook);

    /// The platform reports that the window gained or lost focus: OnApplicationFocus to every live
    /// component. Call between frames.
    static void SetApplicationFocus(bool focused);
    static bool applicationFocused();

    static void RequestQuit();
    static bool QuitRequested();
    /// OnApplicationQuit to every live component, then the preferences are committed.
    static void Shutdown();
    /// Puts every engine registry back to its process-start state (tests, as a process restart would).
    static void ResetForTests();
};

} // namespace eng
