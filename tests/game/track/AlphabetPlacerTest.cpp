// The daily word's letters on the track: they come a few per run, stand only where nothing but
// coins and gems shares their lane, and a runner who keeps to that lane takes them.
#include "game/track/AlphabetPlacer.h"

#include <string>
#include <vector>

#include "content/models/LetterModels.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/Collider.h"
#include "game/core/PlayerScript.h"
#include "game/profile/DataManager.h"
#include "game/ui/GamePlayGUI.h"
#include "game/profile/_DailyChallengeManager.h"
#include "game/profile/daily_challenge_check.h"
#include "tests/game/GameFixture.h"

namespace {

class AlphabetPlacerTest : public GameTest {
protected:
    // Every active trigger of the track that ends a run or is a pick-up of its own.
    static std::vector<const eng::Collider*> InTheWay() {
        static const std::vector<std::string> tags = {"Train",       "SmallBarigade", "LargeBarigade", "Stair",
                                                      "Mushroom",    "Side Collider", "MagnetPower",   "JatPackPower",
                                                      "BoostPower",  "BoomStick",     "Unicorn",       "Rainbow"};
        std::vector<const eng::Collider*> out;
        eng::SceneManager::ForEachObject([&](eng::GameObject& g) {
            if (!g.activeInHierarchy() || std::find(tags.begin(), tags.end(), g.tag) == tags.end()) return;
            for (const auto& b : g.components())
                if (const auto* c = dynamic_cast<const eng::Collider*>(b.get()); c && c->isActiveAndEnabled()) out.push_back(c);
        });
        return out;
    }
};

} // namespace

TEST_F(AlphabetPlacerTest, OnTheRealTrackNoLetterSharesItsPlaceWithAnObstacleOrAPowerUp) {
    LoadRun(Track::Blocks);
    AlphabetPlacer& placer = *AlphabetPlacer::instance;
    placer.SetEnabled(false); // placed by hand below
    const float z0 = PlayerScript::instance->transform().position().z;
    int stood = 0, refused = 0;
    for (float z = z0 + 60.0f; z < z0 + 700.0f; z += 8.0f) {
        eng::GameObject& letter = eng::Instantiate(LetterPickUpTemplate('M'));
        letter.SetActive(false);
        if (!placer.Place(letter, z)) {
            ++refused;
            eng::Destroy(&letter);
            continue;
        }
        ++stood;
        const eng::Bounds box = letter.GetComponent<eng::Collider>()->bounds();
        for (const eng::Collider* c : InTheWay())
            EXPECT_FALSE(box.Intersects(c->bounds()))
                << "a letter at z " << z << " x " << letter.transform().position().x << " meets \"" << c->gameObject().tag
                << "\" \"" << c->gameObject().name << "\"";
        eng::Destroy(&letter);
    }
    EXPECT_GT(stood, 20) << "the track leaves letters almost nowhere";
    EXPECT_GT(refused, 0) << "the check never refused a place on a track full of obstacles";
}

TEST_F(AlphabetPlacerTest, AFewLettersARunAndTheRunnerInTheirLaneTakesThem) {
    LoadRun();
    AlphabetPlacer& placer = *AlphabetPlacer::instance;
    placer.SetEnabled(true);
    _DailyChallengeManager& word = *_DailyChallengeManager::Instance;
    const size_t letters = word.word.Alphabets.size();
    ASSERT_GE(letters, 3u);
    Tap();
    Advance(3.0); // 150 units: the first letter stands 140 ahead of the runner at 300
    EXPECT_EQ(placer.placed, 0);
    Advance(0.5);
    ASSERT_EQ(placer.placed, 1);
    const std::vector<eng::GameObject*> shown = eng::GameObject::FindGameObjectsWithTag("Alphabet");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->name, "0");
    EXPECT_FLOAT_EQ(shown[0]->transform().position().x, 0.0f); // the centre lane, which is clear here

    // Running on in the centre lane takes every letter as it comes, one every `spacing`.
    const double perLetter = placer.spacing / 50.0;
    const int most = static_cast<int>((perLetter * static_cast<double>(letters) + 2.0) * 60.0);
    for (int f = 0; f < most && !word.isChallengeComplete; ++f) Frames(1);
    ASSERT_TRUE(word.isChallengeComplete);
    // The last pick drops the row too, and no countdown comes up in the run.
    EXPECT_TRUE(daily_challenge_check::instance->main->activeSelf());
    EXPECT_FALSE(daily_challenge_check::instance->timerPanel->activeSelf());
    Advance(2.0);
    EXPECT_EQ(DataManager::data->IsAlphabetPick(), std::vector<bool>(letters, true));
    EXPECT_EQ(DataManager::data->TotalCoins(), 500);
    // A whole word offers nothing more, and nothing is left standing behind the runner.
    const int placed = placer.placed;
    Advance(perLetter * 2.0);
    EXPECT_EQ(placer.placed, placed);
    EXPECT_TRUE(eng::GameObject::FindGameObjectsWithTag("Alphabet").empty());
    // The reward is still in the balance the game-over screen shows.
    GamePlayGUI& gui = *GamePlayGUI::instance;
    gui.ShowScore();
    EXPECT_EQ(gui.TotalCoins, 500 + Run().coinsCollected);
    EXPECT_EQ(DataManager::data->TotalCoins(), 500 + Run().coinsCollected);
}
