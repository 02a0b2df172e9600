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

int main(int argc, char** argv) {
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
