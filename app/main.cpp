// meadowrun: the game. Without options it opens the window; `--headless` runs it without one from
// a session script; `--script FILE` drives the window with the same commands. In a browser page
// there are no options: the page starts the game, and drives it with scripts of its own.
#ifdef __EMSCRIPTEN__
#include "app/BrowserRunner.h"

int main() { return BrowserRunner::Start(); }
#else
#include <iostream>
#include <string_view>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/WindowedRunner.h"

#ifdef MR_LSAN_SUPPRESSIONS
#include <dlfcn.h>

// A sanitized build started by hand leaves out the system libraries' leaks the tests leave out
// without a table of them after the game's own last line (LSAN_OPTIONS, when set, has the last word).
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return "print_suppressions=0:suppressions=" MR_LSAN_SUPPRESSIONS;
}

namespace {
// Mesa unloads its software driver at exit, and the leak checker then cannot name the module its
// leftovers came from, so no suppression can match them. Opened here first and never unloaded,
// the driver keeps its name. Nothing happens where there is no such driver.
void KeepTheGlDriverNamed() {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"})
        if (dlopen(path, RTLD_LAZY | RTLD_NODELETE)) return;
}
} // namespace
#endif

int main(int argc, char** argv) {
#ifdef MR_LSAN_SUPPRESSIONS
    KeepTheGlDriverNamed();
#endif
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    const auto options = HeadlessRunner::ParseOptions(args, error);
    if (!options) {
        std::cerr << "meadowrun: " << error << "\n\n" << HeadlessRunner::Usage();
        return HeadlessRunner::kUsageError;
    }
    if (options->help) {
        std::cout << HeadlessRunner::Usage();
        return HeadlessRunner::kOk;
    }
    if (options->headless) return HeadlessRunner::Run(*options);
    return WindowedRunner::Run(*options);
}
#endif
