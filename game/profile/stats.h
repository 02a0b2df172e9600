// stats: the lifetime statistics (totals and bests) and the screen that shows them.
//
// The numbers live in the preference store under the display strings as keys; the labels are
// only filled by UpdateStats. The end of a run calls the Add/Update operations through
// stats::Instance, so every scene that contains a run must hold a stats component as well as the
// main menu's statistics screen. Instance is only set in Start; a caller that may run before then
// (or after its scene's stats was destroyed) should go through Current() and skip when it is null.
#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/ui/Widgets.h"

class stats : public eng::Behaviour {
public:
    /// The stats that started last; empty until a stats component has run Start.
    static inline eng::Ref<stats> Instance;
    /// Instance when alive, else the first live stats in the loaded scenes (woken, maybe not yet
    /// started), else nullptr.
    static stats* Current();

    // Labels wired by the scene; an unset or destroyed label is skipped by UpdateStats.
    eng::Ref<eng::Text> totalCoins;
    eng::Ref<eng::Text> totalGames;
    eng::Ref<eng::Text> totalDistance;
    eng::Ref<eng::Text> highestScore;
    eng::Ref<eng::Text> bestDistance;
    eng::Ref<eng::Text> highestCoins;

    // Store keys.
    std::string totalCoinsString;
    std::string totalGamesString;
    std::string totalDistanceString;
    std::string highestScoreString;
    std::string bestDistanceString;
    std::string highestCoinsString;

    stats();

    /// Creates each missing statistic as 0; values already stored are left alone.
    void Awake() override;
    /// Becomes Instance.
    void Start() override;

    // Totals wrap around like 32-bit two's complement ints when they overflow, instead of being
    // undefined: a save pushed past INT32_MAX shows a negative total rather than crashing anything.
    void AddTotalCoins(int coins);
    void AddTotalGames();
    void AddTotalDistance(int distance);
    /// The sum those totals store, wrapped the same way; for other counters kept as plain ints.
    static int WrappingSum(int total, int amount);
    // Bests only ever grow: a value equal to or below the stored one changes nothing.
    void UpdateHighestScore(int score);
    void UpdateBestDistance(int distance);
    void UpdateHighestCoins(int coins);

    /// Shows every stored statistic in its label, written as a reader of the current language writes
    /// numbers (ShowAmount: written again when the language changes).
    void UpdateStats();
};
