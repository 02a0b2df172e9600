// _DailyChallengeManager: the word of the day. Each calendar day the game is started on takes the
// next word of the list; its letters are supplied one by one to the track, picked letters are
// remembered in the profile, and the whole word pays 500 coins once. The panel shows the word as a
// row of letter tiles (grey still missing, green picked), or, once complete, the countdown to the
// next day.
//
// A new calendar day is a new day: the profile keeps the day of the year under "LastDay", as it
// always has, and beside it the whole date ("LastDate"), so the same day of the year a year later
// is a new day too. A profile from before the date was kept compares the day of the year once.
// The date comes from eng::Clock, so a test or script can choose it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/services/Clock.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Widgets.h"
#include "game/core/RunEvents.h"
#include "game/profile/Words.h"
#include "game/track/LetterSupply.h"

/// It supplies the track's letters and hears the run's letter pick-ups.
class _DailyChallengeManager : public eng::Behaviour, public LetterSupply, public RunListener {
public:
    static inline eng::Ref<_DailyChallengeManager> Instance;

    int32_t currentDay = 0;
    int32_t lastDay = 0;
    bool isChallengeComplete = false;
    std::vector<Words> _AllWords;
    std::vector<bool> IsAlphabetPicked;
    int32_t currentIndex = 0;
    int32_t currentChallenge = -1;
    Words word;
    /// The letter slots of the row, left to right; each an Image with a Text child for the letter.
    std::vector<eng::Ref<eng::Image>> DailyChallengeText_Image;
    eng::Ref<eng::GameObject> timerPanel;
    eng::Ref<eng::GameObject> dailyChallengePanel;
    eng::Ref<eng::HorizontalLayoutGroup> layoutgroup;

    /// The reward for a whole word.
    static constexpr int32_t kReward = 500;
    /// Called as each pick arrives, before it is recorded (the run drops the word row into view
    /// with it: so the pick that completes the word drops it too, turning green as it comes).
    std::function<void()> onLetterPicked;
    /// The menu's: at midnight the next day's word comes while the scene stays (the panel turns
    /// from the countdown to the new word). The run keeps the word it began with, whose letters
    /// are on its track; the next scene takes up the new day.
    bool newWordAtMidnight = false;

    /// Publishes itself, supplies the scene's letters and listens to the run.
    void Awake() override;
    /// The start sequence: stored state, panel choice, day check, word data, row margins.
    void Start() override;
    /// With `newWordAtMidnight`: a day that began since the start takes the next word.
    void Update() override;

    /// The next letter pick-up for the track (positioned by the caller), or nullptr: none once the
    /// word is complete, and none for a call that lands on a letter already picked. A copy of that
    /// letter's template handed back earlier is given out again before a new one is made.
    eng::GameObject* GetAlphabet();
    /// Where a letter object would be destroyed (picked up, or passed): a copy of one of today's
    /// templates is switched off and kept for that letter's next turn; anything else is destroyed.
    /// A run thus makes each letter's object once, not once per appearance.
    static void HandBackLetter(eng::GameObject& letter);
    /// The track's letters come from GetAlphabet and go back through HandBackLetter.
    eng::GameObject* NextLetter() override { return GetAlphabet(); }
    void TakeBack(eng::GameObject& letter) override;
    /// A letter picked up in the run: UpdateIndexValue with its place in the word.
    void OnRunEvent(const RunEvent& event) override;
    /// Records that the letter at `index` was picked (a letter pick-up in the run), stores it, completes the word when it was
    /// the last one (paying the reward once) and refreshes the row.
    void UpdateIndexValue(int index);

    /// Walks the flags from the first: complete when all are picked; pays on the pick that
    /// completes the word.
    void isDailyChallengeComplete();
    /// Refreshes the slot pictures from the picked flags.
    void UpdateWord();
    /// A new day takes the next word and clears its picks; the same day changes nothing.
    void Init_Challenge();
    /// Loads the picked flags and the word, and shows the slots.
    void Initialize_Challenge_Data();
    /// The row's inner margins for a word of `letters` letters (1 to 8; others leave them).
    void AdjustImageSize(int letters);
    /// The countdown when the word is complete, the word panel otherwise.
    void ShowPanel();

private:
    /// Today's word from the day check on: the word, its picks, the slots and the row's margins.
    void TakeUpTodaysWord();

    struct Spare {
        const eng::Prefab* from;
        eng::Ref<eng::GameObject> letter;
    };
    bool ready_ = false; // the start sequence found a word to offer
    eng::CalendarDate today_; // the day the word on show belongs to
    std::vector<Spare> out_;   // copies on the track
    std::vector<Spare> spare_; // copies switched off, waiting for their letter's next turn
};
