#include "game/profile/stats.h"

#include <cstdint>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/ui/LocalizedText.h"

using eng::Prefs;

namespace {
// A key that is not stored yet counts as 0, so adding works even before Awake has created the
// entries.
void AddWrapping(const std::string& key, int amount) {
    Prefs::SetInt(key, stats::WrappingSum(Prefs::GetInt(key, 0), amount));
}

void RaiseTo(const std::string& key, int value) {
    // Equal values return early too, which spares a write. Since a missing key reads as 0, a score
    // of 0 or less never creates an entry.
    if (Prefs::GetInt(key, 0) >= value) return;
    Prefs::SetInt(key, value);
}

void Show(const eng::Ref<eng::Text>& label, const std::string& key) {
    eng::Text* text = label.Get();
    if (!text) return;
    ShowAmount(*text, Prefs::GetInt(key, 0));
}
} // namespace

stats* stats::Current() {
    if (stats* s = Instance.Get()) return s;
    return eng::GameObject::FindObjectOfType<stats>();
}

// Changing one of these texts also changes the store key, so the number saved under the old text
// would no longer be found.
stats::stats()
    : totalCoinsString("TOTAL COINS"),
      totalGamesString("TOTAL GAMES"),
      totalDistanceString("TOTAL DISTANCE"),
      highestScoreString("HIGHEST SCORE"),
      bestDistanceString("BEST DISTANCE"),
      highestCoinsString("HIGHEST COINS") {}

void stats::Awake() {
    for (const std::string* key : {&totalCoinsString, &totalGamesString, &totalDistanceString, &highestScoreString,
                                   &bestDistanceString, &highestCoinsString})
        if (!Prefs::HasKey(*key)) Prefs::SetInt(*key, 0);
}

void stats::Start() { Instance = this; }

int stats::WrappingSum(int total, int amount) {
    // Widening total first makes the addition 64-bit, where two ints cannot overflow. For example,
    // 2147483647 + 1 gives 2147483648 here, and the casts below turn that into -2147483648.
    const int64_t sum = int64_t{total} + amount;
    // int64 -> uint32 keeps the low 32 bits; uint32 -> int32 is modular since C++20.
    return static_cast<int32_t>(static_cast<uint32_t>(sum));
}

void stats::AddTotalCoins(int coins) { AddWrapping(totalCoinsString, coins); }
void stats::AddTotalGames() { AddWrapping(totalGamesString, 1); }
void stats::AddTotalDistance(int distance) { AddWrapping(totalDistanceString, distance); }

void stats::UpdateHighestScore(int score) { RaiseTo(highestScoreString, score); }
void stats::UpdateBestDistance(int distance) { RaiseTo(bestDistanceString, distance); }
void stats::UpdateHighestCoins(int coins) { RaiseTo(highestCoinsString, coins); }

void stats::UpdateStats() {
    Show(totalCoins, totalCoinsString);
    Show(totalGames, totalGamesString);
    Show(totalDistance, totalDistanceString);
    Show(highestScore, highestScoreString);
    Show(bestDistance, bestDistanceString);
    Show(highestCoins, highestCoinsString);
}
