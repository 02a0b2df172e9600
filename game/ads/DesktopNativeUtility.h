// DesktopNativeUtility: what the phone's native utility plug-in offers, done by the game itself on
// the desktop. Registered on the native bridge under AdsUtility::fullClassName at start-up.
//
// "showExitDialog" opens the game's own exit dialog through `exitDialog`, which the screen that
// has one sets while it is up (and clears when it goes); with none set it logs one line.
#pragma once
#include <functional>

class DesktopNativeUtility {
public:
    static inline std::function<void()> exitDialog;
    /// Registers the plug-in's static methods on eng::NativeBridge.
    static void Register();
};
