// MenuAds: the menus' calls into the ads utility that the utility does not offer yet. Each does
// what the utility's own call will do, so switching to it later changes no behaviour.
#pragma once
#include <string>

struct MenuAds {
    /// The splash's end: log "Hiding Banner in Utils." and hide the banner, ignoring any failure.
    static void HideBigBanner();
    /// Opens a page out of the app (`what` names it in the log when no address is set). The
    /// opener of outside links is not in the engine yet: the address is logged instead.
    static void OpenPage(const std::string& url, const std::string& what);
};
