// The menu's goals screen: opened by Missions and the Daily Challenge badge, closed by BACK and the
// back key; the objectives and the word as the profile holds them when the menu starts (a fresh
// profile, a later objective, a completed word and its countdown); mission ticks that go with
// their panel; every label in the player's language.
#include "content/scenes/GoalsScreen.h"

#include <regex>

#include "content/scenes/DailyWordPanel.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Clock.h"
#include "engine/services/Localization.h"
#include "game/ui/LocalizationScript.h"
#include "game/profile/Missions.h"
#include "game/profile/_DailyChallengeManager.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

using eng::Localization;

// Each test works on a menu scene loaded for it and finds its widgets by name, so renaming a
// widget in the goals screen breaks these tests although the screen still looks the same.
class GoalsScreenTest : public MenuTest {
protected:
    /// A label's text, or a button's caption.
    static std::string TextOf(const std::string& widget) {
        return Widget(widget).GetComponentInChildren<eng::Text>(true)->text;
    }
    static bool Ticked(const char* box) { return Widget(box).GetComponent<eng::Toggle>()->isOn(); }
    // Loads the menu again on each call, so the labels come from the profile as it stands at that
    // moment. Whatever a test stores in the prefs for the labels has to be written before this
    // call.
    static void OpenGoals() {
        LoadMenu();
        Click("Missions");
        // A failed ASSERT returns from this helper only. The calling test runs on, so its own
        // checks will fail as well when the screen did not open.
        ASSERT_TRUE(Shown("GoalsScreen"));
    }
};

TEST_F(GoalsScreenTest, MissionsAndTheBadgeOpenItAndBackOrTheBackKeyReturnToTheMenu) {
    LoadMenu();
    EXPECT_EQ(TextOf("DailyChallenge"), "Daily Challenge");
    for (const char* opener : {"Missions", "DailyChallenge"}) {
        for (bool backKey : {false, true}) {
            SCOPED_TRACE(std::string(opener) + (backKey ? ", back key" : ", BACK"));
            Click(opener);
            EXPECT_TRUE(Shown("GoalsScreen"));
            EXPECT_TRUE(Shown("GoalsMissions")) << "the missions come up with the screen";
            EXPECT_FALSE(Shown("MainMenu"));
            if (backKey) {
                eng::Input::QueueKeyDown(eng::Key::Back);
                Frames(2);
            } else {
                Click("GoalsScreenBack");
            }
            EXPECT_FALSE(Shown("GoalsScreen"));
            EXPECT_FALSE(Shown("GoalsMissions"));
            EXPECT_TRUE(Shown("MainMenu"));
            Advance(1.0);
            EXPECT_FALSE(Shown("ExitMenu")) << "the back key that closed the screen opens no exit panel";
        }
    }
}

TEST_F(GoalsScreenTest, AFreshProfileShowsTheGemObjectiveTheFirstMissionsAndTheWordInGrey) {
    OpenGoals();
    EXPECT_EQ(TextOf("GoalsObjective1"), "1. Collect 100 Gems In Single Run.");
    EXPECT_EQ(TextOf("GoalsObjective2"), "2. Run 500 Meters In Single Run.");
    EXPECT_EQ(TextOf("GoalsObjective3"), "3. Score 500 Points In Single Run.");
    EXPECT_EQ(TextOf("GoalsMission1"), "Collect 200 Coins");
    EXPECT_EQ(TextOf("GoalsMission2"), "Score 1,000 Points");
    EXPECT_FALSE(Ticked("GoalsMission1Tick"));
    EXPECT_TRUE(Shown("DailyWordRow"));
    EXPECT_FALSE(Shown("DailyWordTimerPanel"));
    const _DailyChallengeManager& word = *_DailyChallengeManager::Instance;
    // Stops the test here if the profile is not at the first word, since the letters are compared
    // with the front of the word list below.
    ASSERT_EQ(word.currentChallenge, 0);
    std::string letters;
    // Goes through the word slot by slot. Each slot must be visible and have the colour of its
    // grey tile, meaning the letter is not yet collected, and its letter is added to the string in
    // slot order. A wrong letter or two swapped ones then show up in the final comparison.
    for (size_t i = 0; i < word.word.Alphabets.size(); ++i) {
        const eng::Image& slot = *word.DailyChallengeText_Image[i];
        EXPECT_TRUE(slot.gameObject().activeInHierarchy()) << i;
        EXPECT_EQ(slot.color, word.word.GreyAlphabet[i].tile) << i;
        letters += slot.transform().Find(kDailyWordLetterName)->gameObject().GetComponent<eng::Text>()->text;
    }
    EXPECT_EQ(letters, LoadWordList().front());
}

TEST_F(GoalsScreenTest, TheStoredObjectiveAndACompletedWordShowAtTheMenusNextStart) {
    // The time is 18:04:05, which leaves 24:00:00 - 18:04:05 = 5:55:55 until midnight. The
    // countdown below is checked against that figure.
    eng::Clock::SetDate({2026, 6, 1}, 18 * 3600 + 4 * 60 + 5);
    LoadMenu();
    // A run completed the coin objective (position 0, now 200) and the whole word since.
    eng::Prefs::SetInt("Obj_CurrentIndex", 4);
    // With 4 stored as the current index the three rows are numbered 4, 5 and 6. The 6 stored here
    // is the amount that the magnet objective shows in its text.
    eng::Prefs::SetInt("Obj_MagnetPicks", 6);
    _DailyChallengeManager& word = *_DailyChallengeManager::Instance;
    // Reports every letter position as collected, from the first to the last, which completes the
    // word without playing a run.
    for (size_t i = 0; i < word.word.Alphabets.size(); ++i) word.UpdateIndexValue(static_cast<int>(i));
    Click("Missions");
    EXPECT_EQ(TextOf("GoalsObjective1"), "1. Collect 100 Gems In Single Run.") << "shown as the menu started";
    EXPECT_TRUE(Shown("DailyWordTimerPanel")) << "the word's own panel switches as it completes";

    Click("GoalsScreenBack");
    // Only this second load of the menu picks up the stored index. The objective labels of the
    // first load were filled before the prefs were written, which is why they still showed number
    // 1.
    OpenGoals();
    EXPECT_EQ(TextOf("GoalsObjective1"), "4. Pickup 6 Magnets In Single Run.");
    EXPECT_EQ(TextOf("GoalsObjective2"), "5. Pickup 2 BoomStick In Single Run.");
    EXPECT_EQ(TextOf("GoalsObjective3"), "6. Pickup 2 Score Boosters In Single Run.");
    EXPECT_FALSE(Shown("DailyWordRow"));
    EXPECT_FALSE(Shown("DailyWordCollect"));
    ASSERT_TRUE(Shown("DailyWordTimerPanel"));
    EXPECT_EQ(TextOf("DailyWordTimer"), "5 : 55 : 55");
    // The countdown follows the engine's clock, so one second of advanced time takes exactly one
    // second off it.
    Advance(1.0);
    EXPECT_EQ(TextOf("DailyWordTimer"), "5 : 55 : 54");
    EXPECT_EQ(TextOf("DailyWordComplete"), "Word complete!");
}

TEST_F(GoalsScreenTest, TicksGoWithTheirPanelWhichTheNextSceneReplacesAndAMetMissionMovesTheLadderOn) {
    OpenGoals();
    Missions::Instance->CheckCoins("Coins", "Collect");
    EXPECT_TRUE(Ticked("GoalsMission1Tick"));
    Click("GoalsScreenBack");
    Click("Missions");
    EXPECT_TRUE(Ticked("GoalsMission1Tick")) << "closing the screen keeps the panel";

    LoadRun();
    EXPECT_EQ(eng::GameObject::FindObjectsOfType<Missions>().size(), 1u) << "the run's panel replaced the menu's";
    Missions::Instance->ReportCount("Coins", "Collect", 200); // the run meets the active mission
    OpenGoals();
    EXPECT_EQ(eng::GameObject::FindObjectsOfType<Missions>().size(), 1u);
    EXPECT_FALSE(Ticked("GoalsMission1Tick")) << "the tick went with its panel";
    EXPECT_EQ(TextOf("GoalsMission1"), "Score 1,000 Points") << "the next mission is the active one";
    EXPECT_EQ(TextOf("GoalsMission2"), "Jump 10 Times");
}

TEST_F(GoalsScreenTest, EveryLabelFollowsTheLanguageAtOnce) {
    // Stored before the menu loads, because the first group of checks is about the language a menu
    // starts with.
    eng::Prefs::SetString("CurrentLang", "German");
    OpenGoals();
    EXPECT_EQ(TextOf("GoalsObjective1"), "1. Sammle 100 Edelsteine in einem Lauf.");
    // German separates thousands with a dot, so 1,000 has to come out as 1.000.
    EXPECT_EQ(TextOf("GoalsMission2"), "Erziele 1.000 Punkte");
    EXPECT_EQ(TextOf("DailyWordTitle"), Localization::Get("DAILY CHALLENGE", "German"));

    // A change of language while the screen is up (LocalizationScript's toggles do this).
    eng::GameObject::FindObjectsOfType<LocalizationScript>().front()->OnValueChanged("Hindi");
    Frames(1);
    // The expected texts come from the same translation table that the game uses. The checks prove
    // that each label changes with the language, not that a translation is well worded.
    const auto hindi = [](const char* phrase) { return Localization::Get(phrase, "Hindi"); };
    EXPECT_EQ(TextOf("GoalsObjectivesTitle"), hindi("OBJECTIVES"));
    EXPECT_EQ(TextOf("GoalsMissionsTitle"), hindi("MISSIONS"));
    EXPECT_EQ(TextOf("DailyWordTitle"), hindi("DAILY CHALLENGE"));
    EXPECT_EQ(TextOf("DailyWordCollect"), hindi("Collect Word And Get"));
    EXPECT_EQ(TextOf("DailyWordReward"), hindi("Reward 500 Coins"));
    EXPECT_EQ(TextOf("GoalsScreenBack"), hindi("BACK"));
    // The amount is written in the style of the language first and then put in the place of {0},
    // so the expected label is built in two steps.
    const std::vector<std::string> amount = {Localization::FormatNumber(100, "Hindi")};
    EXPECT_EQ(TextOf("GoalsObjective1"),
              "1. " + Localization::Substitute(hindi("Collect {0} Gems In Single Run."), amount));
    EXPECT_EQ(TextOf("GoalsMission1"), Localization::Substitute(hindi("Collect {0} Coins"), {{"200"}}));
    Click("GoalsScreenBack");
    // The badge belongs to the main menu, which was hidden when the language changed. It must have
    // been rewritten all the same.
    EXPECT_EQ(TextOf("DailyChallenge"), hindi("Daily Challenge"));
}

} // namespace
