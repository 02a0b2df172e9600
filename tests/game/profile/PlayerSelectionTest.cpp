// The character screen as a player uses it in the main menu: browsing, buying characters and
// dresses, trying dresses on, starting the run in the chosen dress, and damaged stored lists.
#include "game/profile/PlayerSelection.h"

#include <gmock/gmock.h>

#include "content/models/RunnerModel.h"
#include "game/core/GameManager.h"
#include "game/profile/ChosenDress.h"
#include "game/profile/DataManager.h"
#include "game/profile/PrefsEncoding.h"
#include "game/ui/UserInterface_Manager.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

using eng::Prefs;

class PlayerSelectionTest : public MenuTest {
protected:
    void TearDown() override {
        // The dress materials live as long as the process; the next test starts in the first dresses.
        ApplyDress(0, 0);
        ApplyDress(1, kDressesPerCharacter);
        MenuTest::TearDown();
    }
    static void OpenCharacters() {
        LoadMenu();
        Click("Characters");
    }
    static PlayerSelection& Sel() { return *eng::GameObject::FindObjectsOfType<PlayerSelection>(true).at(0); }
    static std::string Button() {
        return Widget("BuyPlayer").transform().Find("Caption")->gameObject().GetComponent<eng::Text>()->text;
    }
    static std::string Name() { return Widget("PlayerNameText").GetComponent<eng::Text>()->text; }
    static int Coins() { return DataManager::data->TotalCoins(); }
    static int Warnings() {
        int n = 0;
        for (const auto& l : eng::Log::Entries()) n += l.level == eng::LogLevel::Warning;
        return n;
    }
};

TEST_F(PlayerSelectionTest, AFreshInstallOwnsTheFirstCharacterAndItsFirstDressAndTheArrowsStopAtTheEnds) {
    OpenCharacters();
    EXPECT_EQ(Name(), "Poppy");
    EXPECT_EQ(Button(), "START");
    EXPECT_FALSE(Shown("coinImage"));
    EXPECT_TRUE(Shown("DressPanel0"));
    EXPECT_FALSE(Shown("DressPanel1"));
    EXPECT_TRUE(eng::GameObject::Find("CharacterStage")) << "the turntables show";
    for (const char* menuModel : {"DemoGirl", "DemoFairy"})
        EXPECT_FALSE(eng::GameObject::Find(menuModel)) << menuModel << " steps aside while the screen is open";
    EXPECT_FALSE(Prefs::HasKey("Santa")) << "opening the screen selects nothing";

    Click("Previous"); // already on the first
    EXPECT_EQ(Sel()._currentPlayer, 0);
    Click("Next");
    EXPECT_EQ(Name(), "Lily");
    EXPECT_EQ(Button(), "5,000");
    EXPECT_TRUE(Shown("coinImage"));
    EXPECT_TRUE(Shown("DressPanel1"));
    EXPECT_FALSE(Shown("DressPanel0"));
    EXPECT_FALSE(Prefs::HasKey("Santa")) << "a character for sale is not selected";
    Click("Next"); // already on the last
    EXPECT_EQ(Sel()._currentPlayer, 1);
    Advance(PlayerSelection::kSlideSeconds);
    EXPECT_NEAR(Sel()._Player[1]->transform().position().x, Sel().CenterPoint->transform().position().x, 1e-3);
    EXPECT_NEAR(Sel()._Player[0]->transform().position().x, Sel().RightPoint->transform().position().x, 1e-3);
    Click("Previous");
    EXPECT_EQ(Button(), "START");
    EXPECT_EQ(Prefs::GetInt("Santa", -1), 0);
}

TEST_F(PlayerSelectionTest, ExactlyItsPriceBuysTheCharacterWhichTheMenuThenShows) {
    Prefs::SetInt("TotalCoins", 5000);
    OpenCharacters();
    Click("Next");
    Click("BuyPlayer");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Button(), "START") << "at once";
    EXPECT_FALSE(Shown("coinImage"));
    EXPECT_EQ(PrefsEncoding::GetBoolArray("Owned"), (std::vector<bool>{true, true}));
    EXPECT_EQ(Prefs::GetInt("Santa"), 1);
    EXPECT_EQ(Widget("totalCoins_CS").GetComponent<eng::Text>()->text, "0");
    Click("CharacterSelectionBack");
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_TRUE(eng::GameObject::Find("DemoFairy")) << "the menu shows the character now selected";
    EXPECT_FALSE(eng::GameObject::Find("DemoGirl"));
}

TEST_F(PlayerSelectionTest, ADressTheCoinsDoNotReachRevertsBothCharactersAndOpensTheStore) {
    PrefsEncoding::SetBoolArray("Owned", {true, true});
    Prefs::SetInt("TotalCoins", 600);
    OpenCharacters();
    Click("BuyDressOne1"); // 500, owned? no: tried on and bought
    Click("BuyPlayer");
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(WornDress(0), 1);
    Click("Next");
    Click("BuyDressOne9"); // 1000: shown on the fairy, price on the button
    EXPECT_EQ(Button(), "1,000");
    EXPECT_TRUE(Shown("coinImage"));
    EXPECT_EQ(WornDress(1), 9) << "tried on";
    Click("BuyPlayer");
    EXPECT_EQ(Coins(), 100) << "nothing spent";
    EXPECT_EQ(WornDress(0), 0);
    EXPECT_EQ(WornDress(1), kDressesPerCharacter);
    EXPECT_EQ(Sel()._currentPlayer, 0) << "focus one character back";
    EXPECT_EQ(Sel().currentDressIndex, 0);
    EXPECT_FALSE(Shown("CharacterSelection"));
    EXPECT_TRUE(Shown("UpgradeStore")) << "the store opens";
    EXPECT_TRUE(Shown("_Store")) << "saying why";
    EXPECT_FALSE(eng::GameObject::Find("CharacterStage")) << "the turntables go with the screen";
}

// Before, the game dropped into the upgrades with no word of why.
TEST_F(PlayerSelectionTest, ShortOfCoinsForACharacterTheStoreOpensSayingNotEnoughCoins) {
    Prefs::SetInt("TotalCoins", 25);
    OpenCharacters();
    Click("Next");
    ASSERT_EQ(Button(), "5,000");
    Click("BuyPlayer");
    EXPECT_EQ(Coins(), 25) << "nothing spent";
    EXPECT_FALSE(Sel().isBuy[1]);
    EXPECT_FALSE(Shown("CharacterSelection"));
    EXPECT_TRUE(Shown("UpgradeStore"));
    ASSERT_TRUE(Shown("_Store"));
    EXPECT_EQ(Widget("NotEnoughCoins").GetComponent<eng::Text>()->text, "Not Enough Coins!");
    Advance(1.2);
    EXPECT_TRUE(Shown("_Store")) << "long enough to read on a screen that just opened";
    Advance(0.5);
    EXPECT_FALSE(Shown("_Store"));
}

// The screen opens on the character the run would take ("Santa"), not always on the first.
TEST_F(PlayerSelectionTest, TheScreenOpensOnTheSelectedCharacter) {
    PrefsEncoding::SetBoolArray("Owned", {true, true});
    Prefs::SetInt("Santa", 1);
    OpenCharacters();
    EXPECT_EQ(Sel()._currentPlayer, 1);
    EXPECT_EQ(Name(), "Lily");
    EXPECT_EQ(Button(), "START");
    EXPECT_TRUE(Shown("DressPanel1"));
    EXPECT_FALSE(Shown("DressPanel0"));
    Advance(1.0); // the slide
    EXPECT_EQ(Sel()._Player[1]->transform().position(), Sel().CenterPoint->transform().position()) << "in the middle";
    EXPECT_NE(Sel()._Player[0]->transform().position(), Sel().CenterPoint->transform().position());
    Click("Next"); // already the last
    EXPECT_EQ(Sel()._currentPlayer, 1);
    Click("Previous");
    EXPECT_EQ(Name(), "Poppy");
}

TEST_F(PlayerSelectionTest, ABoughtDressSaysStartSelectsTheCharacterAndTheRunWearsIt) {
    Prefs::SetInt("TotalCoins", 1000);
    OpenCharacters();
    Click("BuyDressOne3");
    EXPECT_EQ(Button(), "1,000");
    Click("BuyPlayer");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Button(), "START");
    EXPECT_EQ(Prefs::GetInt("Santa", -1), 0);
    EXPECT_EQ(PrefsEncoding::GetBoolArray("OwnedDresses")[3], true);
    Click("BuyPlayer"); // START
    Frames(2);
    ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "Game Play");
    GameManager& gm = *GameManager::instance;
    ASSERT_TRUE(gm._SantaGirl[0]->activeSelf());
    const auto* top =
        gm._SantaGirl[0]->transform().Find("Body")->Find("Model")->Find("DressTop")->gameObject().GetComponent<eng::MeshRenderer>();
    EXPECT_TRUE(DressTextures(3).dress[0].ShownOn(*top->sharedMaterial)) << "the run's runner wears the dress";

    // Back to the menu and off again without opening the screen: she still wears it.
    LoadMenu();
    EXPECT_TRUE(DressTextures(3).dress[0].ShownOn(*DressMaterials(0).first));
    eng::SceneManager::LoadSceneNow("Game Play");
    Frames(1);
    EXPECT_EQ(WornDress(0), 3);
    // And the screen, opened again, knows the dress as hers.
    LoadMenu();
    Click("Characters");
    EXPECT_EQ(Button(), "START");
    EXPECT_EQ(Sel().currentDressIndex, 3);
}

TEST_F(PlayerSelectionTest, DressesOfACharacterForSaleOnlyHintAndATriedOnDressComesOffWhenLeaving) {
    OpenCharacters();
    Click("Next");
    eng::Log::Clear();
    Click("BuyDressOne8");
    EXPECT_THAT(eng::Log::Lines(), ::testing::Contains("Please Buy Character"));
    EXPECT_TRUE(Shown("BuyCharacterFirst"));
    EXPECT_EQ(WornDress(1), kDressesPerCharacter) << "no texture changes";
    Advance(1.6);
    EXPECT_FALSE(Shown("BuyCharacterFirst"));

    Click("Previous");
    Click("BuyDressOne4");
    EXPECT_EQ(WornDress(0), 4);
    Click("Next"); // moving on takes the unbought dress off
    EXPECT_EQ(WornDress(0), 0);
    Click("Previous");
    EXPECT_EQ(Button(), "START") << "the button speaks of the dress she wears, not the one tried";
    Click("BuyDressOne5");
    Click("CharacterSelectionBack"); // closing does too
    EXPECT_EQ(WornDress(0), 0);
}

// The dress lives on materials made afresh at each launch: what the player last chose is kept per
// character and put on again, in the menu, on the character screen and in the run.
TEST_F(PlayerSelectionTest, EachCharacterKeepsTheDressLastChosenAcrossALaunch) {
    PrefsEncoding::SetBoolArray("Owned", {true, true});
    Prefs::SetInt("TotalCoins", 2000);
    OpenCharacters();
    Click("BuyDressOne2"); // Poppy: bought, then the owned first dress chosen again
    Click("BuyPlayer");
    Click("BuyDressOne0");
    Click("Next");
    Click("BuyDressOne8"); // Lily: bought
    Click("BuyPlayer");
    ASSERT_EQ(WornDress(1), 8);
    Click("BuyDressOne10"); // tried on, not bought: not a choice
    Click("CharacterSelectionBack");
    ASSERT_EQ(WornDress(1), 8);
    const auto relaunch = [] { // the materials as a new process makes them, the store as it was left
        ApplyDress(0, 0);
        ApplyDress(1, kDressesPerCharacter);
        ResetGameStatics();
    };
    relaunch();
    LoadMenu();
    EXPECT_EQ(WornDress(0), 0);
    EXPECT_EQ(WornDress(1), 8) << "Lily's bought dress, not her first";
    Click("Characters");
    Click("Next");
    EXPECT_EQ(Button(), "START");
    EXPECT_EQ(Sel().currentDressIndex, 8);
    Prefs::SetInt("Santa", 1);
    relaunch();
    eng::SceneManager::LoadSceneNow("Game Play"); // a run started straight away wears it too
    Frames(1);
    EXPECT_EQ(WornDress(1), 8);

    // A stored choice the profile does not back (a dress never bought, another character's) is
    // not put on, with one line each.
    Prefs::SetInt(ChosenDress::Key(0), 7);
    Prefs::SetInt(ChosenDress::Key(1), 9);
    relaunch();
    eng::Log::Clear();
    LoadMenu();
    EXPECT_EQ(WornDress(0), 0);
    EXPECT_EQ(WornDress(1), kDressesPerCharacter);
    EXPECT_EQ(Warnings(), 2);
}

TEST_F(PlayerSelectionTest, DamagedStoredValuesGiveAUsableScreenAndOneLogLine) {
    struct Case {
        const char* what;
        int santa;
        std::vector<bool> owned, dresses;
        std::string name;
    };
    const Case cases[] = {
        {"selection 7", 7, {}, {}, "Poppy"},
        {"selection -2", -2, {}, {}, "Poppy"},
        {"owned list shorter", 0, {true}, {}, "Poppy"},
        {"owned list longer", 1, {true, true, true}, {}, "Lily"},
        {"dress list shorter", 0, {}, {true, true}, "Poppy"},
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        Prefs::SetInt("GDRPEnable", 1);
        Prefs::SetInt("ConsentValue", 2);
        Prefs::SetInt("Santa", c.santa);
        if (!c.owned.empty()) PrefsEncoding::SetBoolArray("Owned", c.owned);
        if (!c.dresses.empty()) PrefsEncoding::SetBoolArray("OwnedDresses", c.dresses);
        eng::Log::Clear();
        OpenCharacters();
        EXPECT_EQ(Warnings(), 1) << c.what << ": " << ::testing::PrintToString(eng::Log::Lines());
        EXPECT_EQ(Name(), c.name) << c.what;
        EXPECT_EQ(Button(), "START") << c.what;
        for (int i = 0; i < 3; ++i) Click("Next");
        for (int i = 0; i < 3; ++i) Click("Previous");
        Sel().BuyDressOne(11); // another character's dress, and none at all: refused, logged
        Sel().BuyDressOne(99);
        Click("BuyDressOne5");
        Click("BuyPlayer"); // no coins: the store opens
        EXPECT_TRUE(Shown("UpgradeStore")) << c.what;
    }
}

} // namespace
