#include "game/profile/_ObjectiveManager.h"

#include <limits>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "game/core/RunState.h"
#include "game/profile/DataPresistance.h"
#include "game/ui/GoalText.h"

namespace {
constexpr int32_t kFirstPosition = 1; // a new player starts on the gem objective
// What each kind starts at on a new profile, by position.
constexpr std::array<int32_t, _ObjectiveManager::kCount> kStartTargets = {100, 100, 500, 500, 2, 2, 2};
constexpr std::array<const char*, _ObjectiveManager::kCount> kTextBefore = {"Collect ", "Collect ", "Run ",   "Score ",
                                                                           "Pickup ",  "Pickup ",  "Pickup "};
constexpr std::array<const char*, _ObjectiveManager::kCount> kTextAfter = {
    " Coins In Single Run.",   " Gems In Single Run.",      " Meters In Single Run.",         " Points In Single Run.",
    " Magnets In Single Run.", " BoomStick In Single Run.", " Score Boosters In Single Run."};

bool IsPickUpKind(int32_t position) { return position >= _ObjectiveManager::kMagnets; }

// A kind's word as a caller may write it: surrounding spaces are no part of it.
std::string_view Trimmed(std::string_view word) {
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    return word;
}

// Doubling a target that long play has grown past half the int range would wrap it negative,
// and a negative target is met by every report: it stops at the largest int instead.
int32_t Grown(int32_t target, bool pickUp) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    if (pickUp) return target > kMax - 2 ? kMax : target + 2;
    return target > kMax / 2 ? kMax : target * 2;
}
} // namespace

void _ObjectiveManager::Awake() {
    Instance = this;
    RunEvents::Listen(*this, *this);
}

void _ObjectiveManager::Update() {
    // "Run N Meters" counts the distance run, nothing else: less ten per coin and gem would have a
    // player who collects well run farther than the objective says.
    if (const RunState* run = RunState::instance.Get()) IsObjectiveComplete(run->score, kWords[kMeters]);
}

void _ObjectiveManager::OnRunEvent(const RunEvent& event) {
    if (event.kind != RunEvent::Kind::PickedUp) return;
    Position kind;
    switch (event.pickUp) {
    case PickUpKind::Coin: kind = kCoins; break;
    case PickUpKind::Gem:
    case PickUpKind::Candy: kind = kGems; break;
    case PickUpKind::Magnet: kind = kMagnets; break;
    case PickUpKind::BoomStick: kind = kBoomSticks; break;
    case PickUpKind::Multiplier: kind = kScoreBoosters; break;
    default: return;
    }
    const std::string_view word = kWords[static_cast<size_t>(kind)];
    if (GetCurrentObjective(word)) IsObjectiveComplete(event.count, word);
}

void _ObjectiveManager::Start() {
    Instance = this;
    GetDataFromPrefs();
    InitObjectives();
    UpdateUI();
}

std::string _ObjectiveManager::ObjectiveText(int32_t position, int32_t target) {
    if (position < 0 || position >= kCount) return {};
    return fmt::format("{}{}{}", kTextBefore[static_cast<size_t>(position)], target, kTextAfter[static_cast<size_t>(position)]);
}

int32_t _ObjectiveManager::UsablePosition(int32_t stored) { return stored >= 0 && stored < kCount ? stored : kFirstPosition; }

int32_t _ObjectiveManager::UsableTarget(int32_t position, int32_t stored) {
    if (stored >= 1 || position < 0 || position >= kCount) return stored;
    return kStartTargets[static_cast<size_t>(position)];
}

int32_t& _ObjectiveManager::TargetRef(int32_t position) {
    switch (position) {
    case 0: return _Coins;
    case 1: return _Gems;
    case 2: return _Distance;
    case 3: return _Score;
    case 4: return _MagnetsPicks;
    case 5: return _JetPackPicks;
    default: return _ScoreBoosterPicks;
    }
}

int32_t _ObjectiveManager::TargetAt(int32_t position) const {
    return const_cast<_ObjectiveManager*>(this)->TargetRef(position);
}

void _ObjectiveManager::GetDataFromPrefs() {
    IsComplete = false;
    DataPresistance* store = DataPresistance::instance.Get();
    if (!store) {
        eng::Log::Warning("objectives: no DataPresistance in the scene; the objectives keep their current state");
        return;
    }
    _Coins = store->_Coins();
    _Gems = store->_Gems();
    _Distance = store->_Distance();
    _Score = store->_Score();
    _MagnetsPicks = store->_MagnetsPicks();
    _JetPackPicks = store->_JetPackPicks();
    _ScoreBoosterPicks = store->_ScoreBoosterPicks();
    currentIndex = store->currentIndex();

    std::string repaired;
    for (int32_t p = 0; p < kCount; ++p) {
        int32_t& target = TargetRef(p);
        const int32_t usable = UsableTarget(p, target);
        if (usable == target) continue;
        repaired += fmt::format("{}{} target {} -> {}", repaired.empty() ? "" : ", ", kWords[static_cast<size_t>(p)], target,
                                usable);
        target = usable;
    }
    if (const int32_t usable = UsablePosition(currentIndex); usable != currentIndex) {
        repaired += fmt::format("{}position {} -> {}", repaired.empty() ? "" : ", ", currentIndex, usable);
        currentIndex = usable;
    }
    if (!repaired.empty())
        eng::Log::Warningf("objectives: the stored state held values no run writes ({}); using the starting values", repaired);
}

void _ObjectiveManager::InitObjectives() {
    for (int32_t p = 0; p < kCount; ++p) _objectivesList.push_back(ObjectiveText(p, TargetAt(p)));
}

void _ObjectiveManager::UpdateUI() {
    const int32_t c = static_cast<int32_t>(_objectivesList.size());
    if (c == 0) return;
    const auto show = [&](const eng::Ref<eng::Text>& label, int32_t step) {
        eng::Text* t = label.Get();
        if (!t) return;
        const int32_t i = ((currentIndex + step) % c + c) % c;
        // The English text stays the objective's own; the label shows it in the player's language.
        ShowGoal(*t, fmt::format("{}. ", i), _objectivesList[static_cast<size_t>(i)]);
    };
    show(mission1Text, 0);
    show(mission2Text, 1);
    show(mission3Text, 2);
}

void _ObjectiveManager::SetDataToPrefs() {
    DataPresistance* store = DataPresistance::instance.Get();
    if (!store) {
        eng::Log::Warning("objectives: no DataPresistance in the scene; the completed objective is not saved");
        return;
    }
    store->_Coins(_Coins);
    store->_Gems(_Gems);
    store->_Distance(_Distance);
    store->_Score(_Score);
    store->_MagnetsPicks(_MagnetsPicks);
    store->_JetPackPicks(_JetPackPicks);
    store->_ScoreBoosterPicks(_ScoreBoosterPicks);
    store->currentIndex(currentIndex);
}

bool _ObjectiveManager::GetCurrentObjective(std::string_view word) const {
    if (currentIndex < 0 || static_cast<size_t>(currentIndex) >= _objectivesList.size()) return false;
    return _objectivesList[static_cast<size_t>(currentIndex)].find(Trimmed(word)) != std::string::npos;
}

void _ObjectiveManager::IsObjectiveComplete(int32_t value, std::string_view word) {
    if (IsComplete) return;
    word = Trimmed(word);
    int32_t kind = -1;
    for (int32_t p = 0; p < kCount; ++p)
        if (kWords[static_cast<size_t>(p)] == word) kind = p;
    if (kind < 0) return;
    int32_t& target = TargetRef(kind);
    // The distance is reported every frame: the cheap test first, the text search only once the
    // count has reached the target.
    if (value < target || !GetCurrentObjective(word)) return;
    target = Grown(target, IsPickUpKind(kind));
    const int32_t c = static_cast<int32_t>(_objectivesList.size());
    currentIndex = (currentIndex + 1) % c;
    IsComplete = true;
    eng::Log::Infof("objective complete: {} (next: {})", word, kWords[static_cast<size_t>(currentIndex)]);
    SetDataToPrefs();
}
