// A goal's English text made into its phrase and amount, every objective and mission found in the
// phrase table, and the amount written as the player's language writes numbers.
#include "game/ui/GoalText.h"

#include <gtest/gtest.h>

#include "engine/services/Localization.h"
#include "game/ui/LocalizedText.h"
#include "game/profile/Missions.h"
#include "game/profile/_ObjectiveManager.h"
#include "tests/EngineFixture.h"

namespace {

using eng::Localization;

class GoalTextTest : public EngineTest {};

TEST_F(GoalTextTest, TheFirstNumberBecomesThePlaceholder) {
    struct Case {
        const char* english;
        const char* phrase;
        int64_t amount;
        bool hasAmount;
    };
    // Only the first number is taken out, and it is read as a value, so 0200 becomes 200 and loses
    // its zero. Text with no number, or with one too large to hold, comes back unchanged with
    // amount 0 and hasAmount false.
    const Case cases[] = {
        {"Collect 0200 Coins", "Collect {0} Coins", 200, true},
        {"Pick Up 2 2x Magnets", "Pick Up {0} 2x Magnets", 2, true}, // the "2x" of the power stays
        {"Pickup 12 Score Boosters In Single Run.", "Pickup {0} Score Boosters In Single Run.", 12, true},
        {"Score 50000 Points", "Score {0} Points", 50000, true},
        {"OBJECTIVES", "OBJECTIVES", 0, false},
        {"Run 99999999999999999999999 Meters", "Run 99999999999999999999999 Meters", 0, false}, // no int holds it
    };
    for (const Case& c : cases) {
        const GoalPhrase g = GoalPhraseOf(c.english);
        EXPECT_EQ(g.phrase, c.phrase) << c.english;
        EXPECT_EQ(g.amount, c.amount) << c.english;
        EXPECT_EQ(g.hasAmount, c.hasAmount) << c.english;
    }
}

TEST_F(GoalTextTest, EveryObjectiveAndMissionHasItsPhraseInEveryLanguage) {
    EnsurePhraseTable();
    ASSERT_TRUE(Localization::Loaded());
    std::vector<std::string> goals;
    for (int32_t p = 0; p < _ObjectiveManager::kCount; ++p) goals.push_back(_ObjectiveManager::ObjectiveText(p, 4096));
    // The mission texts are read without running a frame, so they must be there as soon as the
    // component is added.
    Missions& m = eng::GameObject::Create("Missions").AddComponent<Missions>();
    goals.insert(goals.end(), m._Missions.begin(), m._Missions.end());
    for (const std::string& goal : goals) {
        const GoalPhrase g = GoalPhraseOf(goal);
        EXPECT_TRUE(g.hasAmount) << goal;
        EXPECT_TRUE(Localization::HasPhrase(g.phrase)) << goal << " has no phrase " << g.phrase;
        for (const std::string& language : Localization::Languages()) {
            Localization::SetCurrentLanguage(language);
            // The amount is looked for in the language's own notation, since 15000 reads 15,000 in
            // English and 15.000 in German.
            EXPECT_NE(LocalizedGoal(goal).find(Localization::FormatNumber(g.amount, language)), std::string::npos)
                << goal << " in " << language << " lost its amount: " << LocalizedGoal(goal);
        }
        Localization::SetCurrentLanguage("English");
    }
    // Compares the whole log, so any line logged during the test fails it.
    EXPECT_EQ(eng::Log::Lines(), std::vector<std::string>{}) << "a phrase the table lacks is logged";
}

TEST_F(GoalTextTest, ALabelShowsTheGoalInTheLanguageAndFollowsAChange) {
    EnsurePhraseTable();
    eng::Text& label = eng::GameObject::Create("Goal").AddComponent<eng::Text>();
    // The prefix is passed apart from the goal and stays as it is, while the goal is looked up as
    // "Score {0} Points" with 15000.
    ShowGoal(label, "3. ", "Score 15000 Points");
    EXPECT_EQ(label.text, "3. Score 15,000 Points");
    Localization::SetCurrentLanguage("German");
    // The label must follow the language by itself within a frame, with no second ShowGoal call.
    Frames(1);
    EXPECT_EQ(label.text, "3. Erziele 15.000 Punkte");
    ShowGoal(label, "", "Jump 10 Times"); // the same label, another goal
    EXPECT_EQ(label.text, "Springe 10-mal");
    std::vector<GoalLabel*> goals;
    label.gameObject().GetComponentsInChildren(goals);
    // The second ShowGoal must reuse the label's GoalLabel; another one would still hold the old
    // goal and could write it back.
    EXPECT_EQ(goals.size(), 1u);
}

} // namespace
