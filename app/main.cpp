// meadowrun: the game. `--headless` runs it without a window from a session script; without it the
// window would open, but until the window is built the same headless session runs instead.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/HeadlessRunner.h"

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
    std::cerr << "meadowrun: the game window is not built yet; running the headless "
              << (options->script.empty() ? "demo" : "session") << " instead\n";
    return HeadlessRunner::Run(*options, false);
}
