#include "game/profile/Missions.h"

#include <charconv>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/ui/GoalText.h"

namespace {
constexpr const char* kLadder[Missions::kMissionCount] = {
    "Collect 0200 Coins",        "Score 1000 Points",         "Jump 10 Times",
    "Slide 10 Times",            "Pick Up 2 Coin Magnets",    "Pick Up 2 JetPack Magnets",
    "Pick Up 2 2x Magnets",      "Collect 0500 Coins",        "Score 5000 Points",
    "Jump 15 Times",             "Slide 15 Times",            "Pick Up 5 Coin Magnets",
    "Pick Up 5 JetPack Magnets", "Pick Up 5 2x Magnets",      "Collect 0750 Coins",
    "Score 10000 Points",        "Jump 20 Times",             "Slide 20 Times",
    "Pick Up 10 Coin Magnets",   "Pick Up 10 JetPack Magnets", "Pick Up 10 2x Magnets",
    "Collect 1000 Coins",        "Score 15000 Points",        "Jump 25 Times",
    "Slide 25 Times",            "Pick Up 15 Coin Magnets",   "Pick Up 15 JetPack Magnets",
    "Pick Up 15 2x Magnets",     "Collect 1500 Coins",        "Score 20000 Points",
    "Jump 30 Times",             "Slide 30 Times",            "Collect 2000 Coins",
    "Score 30000 Points",        "Collect 2500 Coins",        "Score 50000 Points",
};

bool Mentions(std::string_view text, std::string_view a, std::string_view b) {
    return text.find(a) != std::string_view::npos && text.find(b) != std::string_view::npos;
}
} // namespace

void Missions::Awake() {
    Missions* older = Instance.Get();
    Instance = this;
    eng::GameObject::DontDestroyOnLoad(gameObject());
    if (older && older != this) eng::GameObject::Destroy(&older->gameObject());
    _Missions.assign(std::begin(kLadder), std::end(kLadder));
    if (eng::Prefs::HasKey(kActiveMissionKey)) currentMissionActive = eng::Prefs::GetInt(kActiveMissionKey, 0);
    if (currentMissionActive < 0 || currentMissionActive >= kMissionCount) {
        eng::Log::Warningf("missions: the active mission {} is outside 0 to {}; showing the first", currentMissionActive,
                           kMissionCount - 1);
        currentMissionActive = 0;
    }
    ShowLabels();
}

void Missions::ShowLabels() {
    const size_t i = static_cast<size_t>(currentMissionActive);
    // CheckCoins matches the English texts; the labels show them in the player's language.
    if (eng::Text* t = Mission1Text.Get()) ShowGoal(*t, "", _Missions[i]);
    if (eng::Text* t = Mission2Text.Get()) ShowGoal(*t, "", _Missions[static_cast<size_t>(Next(currentMissionActive))]);
}

std::string_view Missions::ActiveMission() const {
    if (currentMissionActive < 0 || static_cast<size_t>(currentMissionActive) >= _Missions.size()) return {};
    return _Missions[static_cast<size_t>(currentMissionActive)];
}

void Missions::CheckCoins(std::string_view value, std::string_view powerUp) {
    const size_t i = static_cast<size_t>(currentMissionActive);
    if (currentMissionActive < 0 || i >= _Missions.size() || _Missions.size() != static_cast<size_t>(kMissionCount))
        return;
    const size_t next = static_cast<size_t>(Next(currentMissionActive));
    if (!Mentions(_Missions[i], value, powerUp) && !Mentions(_Missions[next], value, powerUp)) return;
    if (i >= MissionToggle.size()) return;
    if (eng::Toggle* box = MissionToggle[i].Get()) box->SetIsOn(true);
}

int32_t Missions::Amount(std::string_view mission) {
    const size_t start = mission.find_first_of("0123456789");
    if (start == std::string_view::npos) return 0;
    int32_t n = 0;
    std::from_chars(mission.data() + start, mission.data() + mission.size(), n);
    return n;
}

void Missions::ReportCount(std::string_view value, std::string_view powerUp, int32_t count) {
    const std::string_view active = ActiveMission();
    if (!Mentions(active, value, powerUp) || count < Amount(active)) return;
    CheckCoins(value, powerUp);
    const size_t i = static_cast<size_t>(currentMissionActive);
    const eng::Toggle* box = i < MissionToggle.size() ? MissionToggle[i].Get() : nullptr;
    // Kept at once: the goal is met whatever ends the run (game over, the pause menu, a quit).
    if (box && box->isOn()) eng::Prefs::SetInt(kActiveMissionKey, Next(currentMissionActive));
}
