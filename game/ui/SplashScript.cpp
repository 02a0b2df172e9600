#include "game/ui/SplashScript.h"

#include "engine/object/SceneManager.h"
#include "engine/time/Time.h"
#include "game/ads/AdsProvider.h"
#include "game/ads/AdsUtility.h"

namespace {
// A quarter of the bar per second: full in about four seconds.
constexpr float kFillPerSecond = 0.25f;
// How long the full bar stays before the menu, so the title can be read.
constexpr float kHoldSeconds = 4.0f;
} // namespace

void SplashScript::Start() {
    if (auto* ads = AdsProvider::instance.Get()) ads->ShowBanner1();
}

void SplashScript::Update() {
    if (!AllowFill) return;
    eng::Slider* bar = slider.Get();
    if (bar && bar->value() < 1.0f) {
        bar->SetValue(bar->value() + eng::Time::deltaTime() * kFillPerSecond);
        return;
    }
    AllowFill = false;
    StartCoroutine(LoadMainMenu());
}

eng::Routine SplashScript::LoadMainMenu() {
    co_await eng::WaitForSeconds{kHoldSeconds};
    AdsUtility::hideBigBanner();
    eng::SceneManager::LoadScene("Main Menu");
}
