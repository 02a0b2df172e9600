#include "engine/services/App.h"

namespace eng {
namespace {
std::string& Platform() {
    static std::string p = "Linux";
    return p;
}
bool& QuitFlag() {
    static bool quit = false;
    return quit;
}
} // namespace

void App::Quit() { QuitFlag() = true; }
bool App::QuitRequested() { return QuitFlag(); }
void App::ResetQuitRequest() { QuitFlag() = false; }
std::string App::platformName() { return Platform(); }
void App::SetPlatformName(std::string name) { Platform() = std::move(name); }

} // namespace eng
