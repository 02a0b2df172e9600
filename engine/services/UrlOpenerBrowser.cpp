// The browser's link handler: a new tab. "noopener" leaves the new page no handle on the game's,
// so a page it links to cannot script or redirect the game's tab.
#include "engine/services/SystemLinkHandler.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// 0 when the browser took the link, else 1. With "noopener" window.open always answers null, so a
// popup blocker cannot be told apart from success; only a thrown error counts as a failure.
EM_JS(int, mr_open_tab, (const char* link), {
    try {
        window.open(UTF8ToString(link), "_blank", "noopener");
        return 0;
    } catch (e) {
        return 1;
    }
});

namespace eng::detail {

bool OpenWithSystemHandler(const std::string& link, std::string& error) {
    if (mr_open_tab(link.c_str()) == 0) return true;
    error = "the browser refused to open a new tab";
    return false;
}

} // namespace eng::detail
