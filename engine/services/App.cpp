/*
 * Passes quit requests on to the engine and keeps the platform name, which is "Linux" until
 * SetPlatformName replaces it.
 */
#include "engine/services/App.h"

#include "engine/Engine.h"

namespace eng {
namespace {
std::string& Platform() {
    static std::string p = "Linux";
    return p;
}
} // namespace

void App::Quit() { Engine::RequestQuit(); }
bool App::QuitRequested() { return Engine::QuitRequested(); }
std::string App::platformName() { return Platform(); }
void App::SetPlatformName(std::string name) { Platform() = std::move(name); }

} // namespace eng
