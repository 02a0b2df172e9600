// App: the application's identity and its quit request.
#pragma once
#include <string>

namespace eng {

class App {
public:
    /// Asks the platform to end the process after the current frame.
    static void Quit();
    static bool QuitRequested();
    /// No quit asked for, as at process start (the engine's reset for tests).
    static void ResetQuitRequest();
    static std::string identifier() { return "org.meadowrun.game"; }
    static std::string productName() { return "Meadow Run"; }
    /// "Linux" in the window, "Headless" without one; set by the platform at start-up.
    static std::string platformName();
    static void SetPlatformName(std::string name);
};

} // namespace eng
