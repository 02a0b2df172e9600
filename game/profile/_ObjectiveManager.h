// _ObjectiveManager: the cycle of seven single-run objectives (coins, gems, distance, score,
// magnets, boom sticks, score boosters). The player works on one at a time; a run that meets its
// target grows that target and moves the cycle on, at most once per run. Targets and position live
// in the profile through DataPresistance; the three labels show the current objective and the two
// after it, numbered by their place in the cycle.
//
// It sits in "Game Play", where it hears the run's pick-ups (RunEvents), reads its distance every
// frame (RunState) and is given the final score by the HUD, and, built the same way, on the main
// menu's panel: every copy reads the same stored state when it starts.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"
#include "game/core/RunEvents.h"

class _ObjectiveManager : public eng::Behaviour, public RunListener {
public:
    static inline eng::Ref<_ObjectiveManager> Instance;

    /// The seven objective texts in cycle order; empty until the start step builds them.
    std::vector<std::string> _objectivesList;
    eng::Ref<eng::Text> mission1Text, mission2Text, mission3Text;
    int32_t _Coins = 100;
    int32_t _Gems = 100;
    int32_t _Distance = 500;
    int32_t _Score = 5000;
    int32_t _MagnetsPicks = 2;
    int32_t _JetPackPicks = 2;
    int32_t _ScoreBoosterPicks = 2;
    /// An objective was completed in this run: no second one until the next GetDataFromPrefs.
    bool IsComplete = false;
    int32_t currentIndex = 1;

    /// Number of objectives in the cycle.
    static constexpr int32_t kCount = 7;
    /// The word that names each objective kind, by position; each is found in its own objective's
    /// text and in no other. Nothing stores them: a word with spaces around it (the score boosters'
    /// was once written "Score Boosters ") names the same kind.
    static constexpr std::array<std::string_view, kCount> kWords = {"Coins",   "Gems",      "Meters",        "Points",
                                                                     "Magnets", "BoomStick", "Score Boosters"};
    /// Positions of the kinds in the cycle.
    enum Position : int32_t { kCoins, kGems, kMeters, kPoints, kMagnets, kBoomSticks, kScoreBoosters };

    /// Published here as well as in Start (the HUD's start step may run first and reaches for it);
    /// listens to the run.
    void Awake() override;
    /// The run's distance, every frame, for "Meters".
    void Update() override;
    /// Coins, gems and the pick-ups of magnets, boom sticks and score boosters, as the run counts them.
    void OnRunEvent(const RunEvent& event) override;
    /// Instance, then GetDataFromPrefs, InitObjectives, UpdateUI.
    void Start() override;

    /// Loads the seven targets and the position from the profile and opens this run's completion.
    /// A stored value no run could have written (a target below 1, a position outside the cycle)
    /// is replaced by its starting value, with one log line.
    void GetDataFromPrefs();
    /// Appends the seven texts built from the current targets.
    void InitObjectives();
    /// The current objective and the two after it, each as "position. text", the text in the
    /// player's language (GoalText) and rewritten when the language changes.
    void UpdateUI();
    /// Writes the seven targets and the position to the profile.
    void SetDataToPrefs();
    /// True when the current objective's text contains `word` (spaces around it aside).
    bool GetCurrentObjective(std::string_view word) const;
    /// The run's running total `value` for the kind named `word`: completes the current objective
    /// when it is of that kind and `value` has reached its target.
    void IsObjectiveComplete(int32_t value, std::string_view word);

    /// The text of the objective at `position` for `target` ("Collect 100 Gems In Single Run.").
    static std::string ObjectiveText(int32_t position, int32_t target);
    /// The target of the objective at `position` (0 to 6).
    int32_t TargetAt(int32_t position) const;
    /// The position the cycle stands on for a stored `stored`: one outside the cycle is the first one.
    static int32_t UsablePosition(int32_t stored);
    /// The target used at `position` for a stored `stored`: one below 1 is that objective's starting target.
    static int32_t UsableTarget(int32_t position, int32_t stored);

private:
    int32_t& TargetRef(int32_t position);
};
