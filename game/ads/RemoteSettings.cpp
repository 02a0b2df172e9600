#include "game/ads/RemoteSettings.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/Settings.h"
#include "engine/services/Web.h"
#include "game/ads/AdsGate.h"

using eng::RemoteConfig;

namespace {
// Seconds between two interstitials until the remote settings say otherwise.
constexpr double kDefaultAdDelay = 30.0;

// Less than a second would put an interstitial after every screen; more than a day is no pacing
// anyone meant. Either is a mistake in the document, and the default serves instead.
constexpr double kMinAdDelay = 1.0, kMaxAdDelay = 24 * 3600.0;

void KeepASensibleAdDelay() {
    const double delay = RemoteConfig::GetNumber("AdDelay", kDefaultAdDelay);
    if (delay >= kMinAdDelay && delay <= kMaxAdDelay) return;
    eng::Log::Warningf("Remote settings: \"AdDelay\" {} is not a number of seconds from {} to {}; keeping {} s",
                       delay, kMinAdDelay, kMaxAdDelay, kDefaultAdDelay);
    RemoteConfig::Forget("AdDelay");
}

void SayHowItEnded(RemoteConfig::FetchState state) {
    if (state != RemoteConfig::FetchState::Activated) return;
    eng::Log::Info("Remote settings activated");
    KeepASensibleAdDelay();
}
} // namespace

void RemoteSettings::Initialize() {
    // A player who declined the consent is not asked for by the game's server either.
    if (initialized_ || AdsGate::ConsentDeclined()) return;
    initialized_ = true;
    RemoteConfig::SetDefault("AdDelay", kDefaultAdDelay);
    AdsGate::SetInterstitialClock();

    const std::string url = eng::Settings::Get("remoteSettingsUrl");
    if (url.empty()) {
        eng::Log::Info("Remote settings: no address is set; the local defaults stay");
        return;
    }
    const auto state = RemoteConfig::StartFetch({url, CacheFile(), kCacheLifetimeSeconds, kMaxBytes});
    if (state != RemoteConfig::FetchState::Running) {
        SayHowItEnded(state);
        return;
    }
    eng::GameObject& g = eng::GameObject::Create("RemoteSettings");
    eng::GameObject::DontDestroyOnLoad(g);
    g.AddComponent<RemoteSettings>();
}

void RemoteSettings::Update() {
    const auto state = RemoteConfig::PollFetch();
    if (state == RemoteConfig::FetchState::Running) return;
    SayHowItEnded(state);
    // Any end state, success or not, removes the object, so polling stops.
    eng::Destroy(&gameObject());
}

// Clears only the flag; defaults and a fetch under way are left alone.
void RemoteSettings::ResetForTests() { initialized_ = false; }

std::string RemoteSettings::CacheFile() {
    const auto* store = dynamic_cast<const eng::SqlitePrefsStore*>(&eng::Prefs::Store());
    if (!store || store->Path().empty() || store->Path() == ":memory:") return {};
    std::filesystem::path p(store->Path());
    // A profile "save.db" gives "save.remote-settings.json" in the same folder.
    p.replace_filename(p.stem().string() + ".remote-settings.json");
    return p.string();
}

void RemoteSettings::UseHeadlessReachability(std::span<const std::string> keysSetOnCommandLine) {
    // One matching key is enough; an empty list makes the web unreachable.
    const bool named = std::any_of(keysSetOnCommandLine.begin(), keysSetOnCommandLine.end(), [](const std::string& k) {
        return std::find(kAddressKeys.begin(), kAddressKeys.end(), k) != kAddressKeys.end();
    });
    eng::Web::SetReachable(named);
}
