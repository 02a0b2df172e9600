#include "app/StateDump.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "engine/services/AdsSdk.h"
#include "content/models/RunnerModel.h"
#include "content/scenes/DailyWordPanel.h"
#include "engine/services/Localization.h"
#include "game/ads/AdsModel.h"
#include "game/profile/DataPresistance.h"
#include "game/profile/PrefsEncoding.h"
#include "game/profile/_ObjectiveManager.h"
#include "game/core/GameManager.h"
#include "game/core/MyGame.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"
#include "game/core/RunState.h"

using nlohmann::ordered_json;

namespace {

ordered_json Runner() {
    ordered_json r;
    PlayerScript* p = PlayerScript::instance.Get();
    if (!p) {
        for (const char* key : {"x", "y", "z", "lane", "grounded"}) r[key] = nullptr;
        return r;
    }
    const eng::Vec3 pos = p->transform().position();
    r["x"] = StateDump::Round3(pos.x);
    r["y"] = StateDump::Round3(pos.y);
    r["z"] = StateDump::Round3(p->TrackZ()); // along the whole track, across shifts of the origin
    r["lane"] = p->currentLane;
    if (const eng::CharacterController* cc = p->controller.Get())
        r["grounded"] = cc->isGrounded;
    else
        r["grounded"] = nullptr;
    return r;
}

ordered_json Hud() {
    ordered_json h;
    // The counters the HUD shows, from the run that keeps them.
    const RunState* g = RunState::instance.Get();
    h["score"] = g ? ordered_json(g->score) : ordered_json(nullptr);
    h["coins"] = g ? ordered_json(g->coinsCollected) : ordered_json(nullptr);
    h["gems"] = g ? ordered_json(g->gemsCollected) : ordered_json(nullptr);
    return h;
}

ordered_json Powers() {
    ordered_json p;
    const PlayerPowerManager* m = PlayerPowerManager::instance.Get();
    const auto flag = [&](bool PlayerPowerManager::*field) { return m ? ordered_json(m->*field) : ordered_json(nullptr); };
    p["magnet"] = flag(&PlayerPowerManager::isMagnetEnabled);
    p["jetpack"] = flag(&PlayerPowerManager::isJetpackEnabled);
    p["multiplier"] = flag(&PlayerPowerManager::isScoreMultiplierEnabled);
    p["jetpackJustOff"] = flag(&PlayerPowerManager::isJetPackJustTurnedOff);
    // "jetpack" is any flight, as the runner's flags have it; these tell the boom stick and the ride.
    p["boomStick"] = m ? ordered_json(m->boomStickOn()) : ordered_json(nullptr);
    p["unicorn"] = m ? ordered_json(m->unicornOn()) : ordered_json(nullptr);
    return p;
}

// A float as its shortest decimal text reads back (0.1f prints as 0.1, not 0.10000000149011612).
ordered_json StoredFloat(float f) {
    if (!std::isfinite(f)) return nullptr;
    return std::strtod(fmt::format("{}", f).c_str(), nullptr);
}

ordered_json PrefsObject() {
    ordered_json out = ordered_json::object();
    auto entries = eng::Prefs::Store().All();
    // The ordered map's own insert searches every key before it appends, which made a large store
    // quadratic. These keys come sorted and unique, so appending to its vector gives the same
    // object in one pass.
    auto& members = out.get_ref<ordered_json::object_t&>();
    members.reserve(entries.size());
    for (auto& [key, value] : entries) {
        if (const auto* i = std::get_if<int32_t>(&value))
            members.emplace_back(std::move(key), *i);
        else if (const auto* f = std::get_if<float>(&value))
            members.emplace_back(std::move(key), StoredFloat(*f));
        else
            members.emplace_back(std::move(key), std::move(std::get<std::string>(value)));
    }
    return out;
}

ordered_json SoundsSinceLastCapture() {
    eng::RecordingAudioBackend* rec = eng::Audio::Recorder();
    if (!rec) return nullptr;
    ordered_json out = ordered_json::array();
    if (rec->taken > rec->events.size()) rec->taken = 0; // the recording was cleared under us
    for (size_t i = rec->taken; i < rec->events.size(); ++i) {
        const eng::AudioEvent& e = rec->events[i];
        if (e.kind == eng::AudioEventKind::Play || e.kind == eng::AudioEventKind::PlayOneShot) out.push_back(e.clip);
    }
    rec->taken = rec->events.size();
    return out;
}

// The stretch of track a player can see and act on: from just behind the runner (what she is
// passing) to well past the longest jump.
constexpr double kTrackBehind = 5.0;
constexpr double kTrackAhead = 150.0;
// A volume belongs to a lane when its centre is this close to the lane's line.
constexpr float kLaneReach = 2.0f;

bool IsRunnersOwn(const eng::Transform& t, const eng::Transform& runner) {
    for (const eng::Transform* p = &t; p; p = p->parent())
        if (p == &runner) return true;
    return false;
}

ordered_json Lane(float centreX) {
    const GameManager* gm = GameManager::instance.Get();
    if (!gm) return nullptr;
    for (size_t i = 0; i < gm->lanePositions.size() && i < 3; ++i)
        if (std::fabs(centreX - gm->lanePositions[i]) <= kLaneReach) return static_cast<int>(i);
    return nullptr;
}

ordered_json Corner(const eng::Vec3& p, double carriedBack) {
    return ordered_json::array({StateDump::Round3(p.x), StateDump::Round3(p.y), StateDump::Round3(carriedBack + p.z)});
}

// What the advertising SDK has loaded and shows, in AdsModel's words; null without one.
ordered_json Ads() {
    const auto* model = dynamic_cast<const AdsModel*>(eng::AdsSdk::Current());
    if (!model) return nullptr;
    const AdsStatus s = model->status();
    ordered_json a;
    a["initialized"] = s.initialized;
    a["banner"] = ToString(s.banner);
    a["interstitial"] = ToString(s.interstitial);
    a["rewarded"] = ToString(s.rewarded);
    return a;
}

// A stored boolean array as 0/1 flags (absent: empty).
ordered_json Flags(std::string_view key) {
    ordered_json a = ordered_json::array();
    for (const bool b : PrefsEncoding::GetBoolArray(key)) a.push_back(b);
    return a;
}

// The profile as the menus show it, read from the store (so it means the same in every scene);
// the dress on show belongs to the character screen and is null elsewhere.
ordered_json Menu() {
    using eng::Prefs;
    ordered_json m;
    m["coins"] = Prefs::GetInt("TotalCoins", 0);
    m["durations"] = {{"magnet", StoredFloat(Prefs::GetFloat("MagnetTime", 0.0f))},
                      {"jetpack", StoredFloat(Prefs::GetFloat("Booster", 0.0f))},
                      {"multiplier", StoredFloat(Prefs::GetFloat("DoubleCoins", 0.0f))}};
    m["levels"] = {{"magnet", StoredFloat(Prefs::GetFloat("SMT", 0.0f))},
                   {"jetpack", StoredFloat(Prefs::GetFloat("SFET", 0.0f))},
                   {"multiplier", StoredFloat(Prefs::GetFloat("SDCD", 0.0f))}};
    m["characters"] = Flags("Owned");
    m["dresses"] = Flags("OwnedDresses");
    const int character = Prefs::GetInt("Santa", 0);
    m["character"] = character;
    // What the shared materials wear: the dress last chosen (a scene puts it on as it loads).
    m["dress"] = character >= 0 && character < kRunnerCharacters ? ordered_json(WornDress(character)) : ordered_json(nullptr);
    // As the objectives use it: a stored value no run writes is read as the game repairs it.
    const DataPresistance stored;
    const int position = _ObjectiveManager::UsablePosition(stored.currentIndex());
    const int targets[] = {stored._Coins(),        stored._Gems(),         stored._Distance(),
                           stored._Score(),        stored._MagnetsPicks(), stored._JetPackPicks(),
                           stored._ScoreBoosterPicks()};
    const int target = _ObjectiveManager::UsableTarget(position, targets[position]);
    ordered_json objective;
    objective["position"] = position;
    objective["text"] = _ObjectiveManager::ObjectiveText(position, target);
    objective["target"] = target;
    m["objective"] = std::move(objective);
    static const std::vector<std::string> words = LoadWordList();
    const int today = Prefs::GetInt("GetCurrentDayChellengedPrefs", -1);
    ordered_json word;
    word["word"] = today >= 0 && today < static_cast<int>(words.size()) ? ordered_json(words[static_cast<size_t>(today)])
                                                                        : ordered_json(nullptr);
    word["picked"] = Flags("IsAlphabetPick");
    word["complete"] = PrefsEncoding::GetBool("isChallengeCompletePrefs", false);
    m["daily"] = std::move(word);
    m["language"] = eng::Localization::CurrentLanguage();
    return m;
}

} // namespace

ordered_json StateDump::Track() {
    PlayerScript* runner = PlayerScript::instance.Get();
    if (!runner) return nullptr;
    // In the runner's own frame along the track, so a bot compares it with the runner's z as it is.
    const double carriedBack = runner->zCarriedBack;
    const double z = runner->TrackZ();
    const eng::Transform& own = runner->transform();
    struct Seen {
        const eng::Collider* c;
        eng::Bounds box;
    };
    std::vector<Seen> seen;
    eng::SceneManager::ForEachObject([&](eng::GameObject& g) {
        if (!g.activeInHierarchy() || g.tag.empty() || g.tag == "Untagged" || IsRunnersOwn(g.transform(), own)) return;
        for (const auto& b : g.components()) {
            const auto* c = dynamic_cast<const eng::Collider*>(b.get());
            if (!c || !c->IsAlive() || !c->isTrigger || !c->isActiveAndEnabled()) continue;
            const eng::Bounds box = c->bounds();
            if (carriedBack + box.max.z < z - kTrackBehind || carriedBack + box.min.z > z + kTrackAhead) continue;
            seen.push_back({c, box});
        }
    });
    // Nearest first; volumes that begin level keep the scene's own order, which a seed fixes.
    std::stable_sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.box.min.z < b.box.min.z; });
    ordered_json out = ordered_json::array();
    for (const Seen& s : seen) {
        ordered_json e;
        e["tag"] = s.c->gameObject().tag;
        e["lane"] = Lane(s.box.center().x);
        e["min"] = Corner(s.box.min, carriedBack);
        e["max"] = Corner(s.box.max, carriedBack);
        out.push_back(std::move(e));
    }
    return out;
}

double StateDump::Round3(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r;
}

ordered_json StateDump::Capture() {
    ordered_json j;
    const std::string scene = eng::SceneManager::ActiveSceneName();
    j["scene"] = scene.empty() ? ordered_json(nullptr) : ordered_json(scene);
    j["frame"] = eng::Time::frameCount();
    j["time"] = Round3(eng::Time::timeAsDouble());
    j["timeScale"] = Round3(eng::Time::timeScale());
    j["gameState"] = static_cast<int>(MyGame::gameState);
    j["objects"] = eng::SceneManager::LiveObjectCount();
    j["runner"] = Runner();
    j["hud"] = Hud();
    j["powers"] = Powers();
    j["active"] = eng::UIRouter::ActiveWidgetNames();
    j["prefs"] = PrefsObject();
    j["log"] = eng::Log::TakeNew();
    j["sounds"] = SoundsSinceLastCapture();
    j["track"] = Track();
    j["ads"] = Ads();
    j["menu"] = Menu();
    return j;
}

std::string StateDump::CaptureLine() {
    return Capture().dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}
