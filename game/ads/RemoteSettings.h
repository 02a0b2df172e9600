// RemoteSettings: the game's start of its remote settings, once the player has passed the consent.
//
// Initialize() runs once per process (later calls do nothing): the local default of "AdDelay" (30
// seconds between interstitials), the interstitial clock set to now, and a fetch of the document at
// the "remoteSettingsUrl" setting with a cache of 5 hours beside the profile; the fetched values
// become current when the fetch succeeds. A small object that survives scene loads finishes the
// download on the game thread and goes away.
#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/object/Behaviour.h"

class RemoteSettings : public eng::Behaviour {
public:
    /// How long a fetched document serves before the next start asks again.
    static constexpr double kCacheLifetimeSeconds = 5 * 3600.0;
    /// The settings document is a few numbers; anything near this size is not ours.
    static constexpr size_t kMaxBytes = 64 * 1024;
    /// The settings that name the game's addresses on the web.
    static constexpr std::array<std::string_view, 3> kAddressKeys{"privacyPolicyUrl", "privacyTextUrl",
                                                                  "remoteSettingsUrl"};

    /// Once per process; game thread.
    static void Initialize();
    static bool initialized() { return initialized_; }
    /// As at process start (tests).
    static void ResetForTests();
    /// The cache file beside the profile file, or "" when the profile is kept in memory.
    static std::string CacheFile();
    /// Headless sessions go online only when `--set` gave one of kAddressKeys: call with the keys
    /// the command line set, before the first scene loads.
    static void UseHeadlessReachability(std::span<const std::string> keysSetOnCommandLine);

    /// Finishes the fetch on the game thread, then removes its object.
    void Update() override;

private:
    static inline bool initialized_ = false;
};
