// The main menu's manager in the real "Main Menu" scene: the back key and the exit panel, the
// consent gate, the character shown, the coin texts, play, and the consent review.
#include "game/ui/UserInterface_Manager.h"

#include <limits>

#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/services/App.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/profile/DataManager.h"
#include "game/ads/RemoteSettings.h"
#include "game/ui/btns_manager_mm.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

using eng::Prefs;

class UserInterfaceManagerTest : public MenuTest {
protected:
    static UserInterface_Manager& Menu() { return *UserInterface_Manager::Instance; }
    /// The menu's manager before its start step has published it.
    static UserInterface_Manager& Unstarted() { return *eng::GameObject::FindObjectOfType<UserInterface_Manager>(); }
};

TEST_F(UserInterfaceManagerTest, BackAsksForAnInterstitialThenShowsTheExitPanelAndBackOnItActsAsNo) {
    LoadMenu();
    const int before = ads_->interstitials;
    eng::Input::QueueKeyDown(eng::Key::Back);
    Frames(1); // the key's frame: both calls are scheduled from here
    EXPECT_TRUE(Menu().IsInvoking(UserInterface_Manager::kAdsShow));
    Advance(0.13);
    EXPECT_EQ(ads_->interstitials, before) << "not before 0.15 s";
    Advance(0.04);
    EXPECT_EQ(ads_->interstitials, before + 1);
    EXPECT_FALSE(Menu().IsInvoking(UserInterface_Manager::kAdsShow));
    EXPECT_TRUE(Shown("MainMenu"));
    Advance(0.55);
    EXPECT_TRUE(Shown("MainMenu")) << "not before 0.75 s";
    Advance(0.04);
    EXPECT_FALSE(Shown("MainMenu"));
    EXPECT_TRUE(Shown("ExitMenu"));

    eng::Input::QueueKeyDown(eng::Key::Back);
    Frames(1);
    EXPECT_FALSE(Shown("ExitMenu")) << "back on the exit panel is its no";
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(Menu().IsInvoking(UserInterface_Manager::kAdsShow));
    EXPECT_FALSE(Menu().IsInvoking(UserInterface_Manager::kShowExitPanel));
    Advance(1.0);
    EXPECT_EQ(ads_->interstitials, before + 1);
    EXPECT_FALSE(Shown("ExitMenu"));
    EXPECT_FALSE(eng::App::QuitRequested());
}

TEST_F(UserInterfaceManagerTest, ASecondBackBeforeTheExitPanelIsUpAsksForNothingMore) {
    LoadMenu();
    const int before = ads_->interstitials;
    eng::Input::QueueKeyDown(eng::Key::Back);
    Advance(0.3);
    eng::Input::QueueKeyDown(eng::Key::Back);
    Advance(1.0);
    EXPECT_EQ(ads_->interstitials, before + 1);
    EXPECT_TRUE(Shown("ExitMenu"));
    EXPECT_FALSE(Menu().IsInvoking(UserInterface_Manager::kShowExitPanel)) << "a second panel would open over the first";
}

TEST_F(UserInterfaceManagerTest, TheExitPanelsNoGoesBackToTheMenuAndYesQuits) {
    LoadMenu();
    // Opens the panel directly, without the back key's delay and its interstitial.
    Menu().ShowExitPanel();
    Click("ExitNo");
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("ExitMenu"));
    EXPECT_FALSE(eng::App::QuitRequested());
    Menu().ShowExitPanel();
    Click("GameExit");
    EXPECT_TRUE(eng::App::QuitRequested());
}

TEST_F(UserInterfaceManagerTest, TheMenuRunsAtNormalSpeedAfterAPausedRun) {
    // Stands for a run left while paused; a menu that kept the zero scale would have its timed
    // calls stand still.
    eng::Time::SetTimeScale(0.0f);
    LoadMenu();
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(UserInterfaceManagerTest, TheCoinTextFollowsTheStoreWithinOneFrame) {
    LoadMenu();
    const auto& coins = *Widget("MainMenuCoins").GetComponent<eng::Text>();
    EXPECT_EQ(coins.text, "0");
    DataManager::data->TotalCoins(1234);
    Frames(1);
    EXPECT_EQ(coins.text, "1,234");
}

// Before, only the main panel's balance followed the credit: the character screen still said 25.
TEST_F(UserInterfaceManagerTest, AFreeCoinsVideoAddsTwoHundredOnceAndEveryScreensBalanceShowsIt) {
    Prefs::SetInt("TotalCoins", 25);
    Prefs::SetInt("GDRPEnable", 1); // consent given: the ads are initialized and rewards arrive
    LoadMenu();
    Click("FreeCoins_Video");
    Frames(1);
    EXPECT_EQ(DataManager::data->TotalCoins(), 225);
    EXPECT_EQ(Widget("MainMenuCoins").GetComponent<eng::Text>()->text, "225");
    EXPECT_FALSE(Shown("FreeCoins_Video")) << "the offer goes once granted";
    EXPECT_EQ(GameManager::CURRMODE, GameManager::FREECOINS);
    Click("Characters");
    EXPECT_EQ(Widget("totalCoins_CS").GetComponent<eng::Text>()->text, "225");
    Click("CharacterSelectionBack");
    Click("Upgrades");
    EXPECT_EQ(Widget("Total_Coins_Upgrades").GetComponent<eng::Text>()->text, "225");
}

// A balance near the largest number a profile holds: before, 2,147,483,600 + 200 wrapped to
// -2,147,483,496 (and is undefined behaviour). Every credit stops at the largest value.
TEST_F(UserInterfaceManagerTest, TheMenusCreditsStopAtTheLargestBalanceInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    Prefs::SetInt("TotalCoins", 2'147'483'600);
    LoadMenu();
    Click("FreeCoins_Video"); // the offer's own credit
    Frames(1);
    EXPECT_EQ(DataManager::data->TotalCoins(), kMax);
    EXPECT_EQ(Widget("MainMenuCoins").GetComponent<eng::Text>()->text, "2,147,483,647");
    DataManager::data->TotalCoins(kMax - 1);
    auto& mm = *eng::GameObject::FindObjectOfType<btns_manager_mm>();
    mm.RewardedVideoBtn(); // the mode path's credit
    mm.RewardedVideoComplete();
    EXPECT_EQ(DataManager::data->TotalCoins(), kMax);
}

TEST_F(UserInterfaceManagerTest, FreeCoinsReachTheProfileFileOnceAndSurviveARestart) {
    const std::string path = ::testing::TempDir() + "/free-coins-restart.sqlite3";
    // Clears a file that an interrupted earlier run may have left, whose values would spoil the
    // result.
    std::remove(path.c_str());
    // The new file starts empty, so what the fixture stored before does not carry over and the
    // consent has to be set again.
    Prefs::Use(eng::SqlitePrefsStore::Open(path));
    Prefs::SetInt("GDRPEnable", 1);
    Prefs::SetInt("ConsentValue", 2);
    Prefs::SetInt("TotalCoins", 50);
    LoadMenu();
    Click("FreeCoins_Video");
    Frames(2); // the frame's writes commit at its end
    Prefs::Use(nullptr); // the process ends
    // Opening the same path anew means the 250 must come from the file and not from memory.
    Prefs::Use(eng::SqlitePrefsStore::Open(path));
    EXPECT_EQ(Prefs::GetInt("TotalCoins", 0), 250);
    // Moves Prefs to a memory store before the file is deleted, so that later calls, the
    // teardown's included, do not work on a removed database.
    Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
    std::remove(path.c_str());
}

TEST_F(UserInterfaceManagerTest, TheConsentGateInitializesTheAdsAtEveryStartOnceConsentIsGiven) {
    Prefs::DeleteAll(); // a new player
    LoadMenu();
    EXPECT_EQ(ads_->initialized, 0) << "no consent yet: the consent popup's turn";
    Prefs::SetInt("GDRPEnable", 1);
    LoadMenu();
    EXPECT_EQ(ads_->initialized, 0) << "the ads dialog is up: its answer first";
    Prefs::SetInt("ConsentValue", 2);
    LoadMenu();
    const int once = ads_->initialized;
    EXPECT_GT(once, 0);
    LoadMenu();
    EXPECT_EQ(ads_->initialized, 2 * once) << "again at every start of the menu";
}

TEST_F(UserInterfaceManagerTest, ADeclinedConsentWinsOverThePassedAgePopup) {
    Prefs::SetInt("ConsentValue", 1);
    RemoteSettings::ResetForTests(); // a new process
    LoadMenu();
    EXPECT_EQ(ads_->initialized, 0);
    EXPECT_FALSE(RemoteSettings::initialized()) << "nothing is fetched for a player who declined";
    Click("DeclineButton"); // asked again, declined again
    LoadMenu();
    EXPECT_EQ(ads_->initialized, 0);

    Prefs::SetInt("ConsentValue", 0); // the age popup passed in this process started the ads...
    AdsProvider::instance->InitializeAds();
    ASSERT_EQ(ads_->initialized, 1);
    LoadMenu();
    const int stops = ads_->stopped;
    Click("DeclineButton"); // ...and the dialog's decline stops them
    EXPECT_EQ(ads_->stopped, stops + 1);
    EXPECT_EQ(Prefs::GetInt("ConsentValue"), 1);
}

TEST_F(UserInterfaceManagerTest, WithoutConsentTheGateShowsTheConsentPopup) {
    Prefs::DeleteAll(); // a new player
    // Loaded without running a frame, since the popup has to be assigned before the start step
    // looks at the consent. The frame further down is what starts the manager.
    eng::SceneManager::LoadSceneNow("Main Menu");
    eng::GameObject& popup = eng::GameObject::Create("GDPRPopup");
    popup.SetActive(false);
    Unstarted().GDPRPopup = &popup;
    Frames(1);
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_EQ(ads_->initialized, 0);
}

TEST_F(UserInterfaceManagerTest, TheSelectedCharacterIsShownAndOneOutsideTheListFallsBackToTheFirst) {
    struct Case {
        int santa;
        int shown;
        bool warns;
    };
    // 2 is one past the last character and -1 lies before the first, so both ends of the range are
    // tried; each shows character 0 and logs one line.
    for (const Case c : {Case{0, 0, false}, Case{1, 1, false}, Case{2, 0, true}, Case{-1, 0, true}}) {
        Prefs::SetInt("Santa", c.santa);
        eng::Log::Clear();
        LoadMenu();
        const auto& players = Menu().DemoPlayer;
        ASSERT_EQ(players.size(), 2u) << "one per character";
        for (int i = 0; i < 2; ++i) EXPECT_EQ(players[i]->activeSelf(), i == c.shown) << "Santa " << c.santa;
        int warnings = 0;
        // Matches on the message text, so unrelated log lines do not disturb the count.
        for (const auto& line : eng::Log::Entries()) warnings += line.text.find("selected character") != std::string::npos;
        EXPECT_EQ(warnings, c.warns ? 1 : 0) << "Santa " << c.santa;
    }
}

TEST_F(UserInterfaceManagerTest, PlayAsksForAnInterstitialAndStartsARun) {
    LoadMenu();
    const int before = ads_->interstitials;
    Click("GameStart");
    Frames(1);
    EXPECT_EQ(ads_->interstitials, before + 1);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Game Play");
    EXPECT_EQ(MyGame::gameState, MyGame::GameState::Start);
}

TEST_F(UserInterfaceManagerTest, ReviewingTheConsentOpensThePopupWithBothItsButtons) {
    eng::SceneManager::LoadSceneNow("Main Menu");
    eng::GameObject& popup = eng::GameObject::Create("GDPRPopup");
    // Creates a piece of the popup in the opposite state to the one expected at the end, so all
    // four must really be switched.
    auto part = [&](const char* name, bool on) -> eng::GameObject& {
        eng::GameObject& g = eng::GameObject::Create(name, &popup.transform());
        g.SetActive(on);
        return g;
    };
    UserInterface_Manager& m = Unstarted();
    m.AccetptButton = &part("AccetptButton", false);
    m.AfterAccetpt = &part("AfterAccetpt", true);
    m.OkButton = &part("OkButton", false);
    m.AfterOk = &part("AfterOk", true);
    Prefs::SetInt("GDRPEnable", 1); // consent given earlier: the popup stays shut at start
    popup.SetActive(false);
    m.GDPRPopup = &popup;
    Frames(1);

    m.OnWithdrawButtonClicked();
    EXPECT_TRUE(Shown("SettingsPopup"));
    // Declining closes the question and leaves the consent popup shut; the second round answers
    // yes and must open it.
    Click("OnSettingsNoClicked");
    EXPECT_FALSE(Shown("SettingsPopup"));
    EXPECT_FALSE(popup.activeSelf());

    m.OnWithdrawButtonClicked();
    Click("OnSettingsYesClicked");
    EXPECT_FALSE(Shown("SettingsPopup"));
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_TRUE(m.AccetptButton->activeSelf());
    EXPECT_FALSE(m.AfterAccetpt->activeSelf());
    EXPECT_TRUE(m.OkButton->activeSelf());
    EXPECT_FALSE(m.AfterOk->activeSelf());
}

TEST_F(UserInterfaceManagerTest, ASecondManagerRemovesItsOwnObject) {
    LoadMenu();
    UserInterface_Manager& first = Menu();
    eng::GameObject& extra = eng::GameObject::Create("SecondMenu");
    extra.AddComponent<UserInterface_Manager>();
    // Taken before the frame that destroys the object: a Ref turns false once its object is gone,
    // whereas the plain reference must not be used after that.
    const eng::Ref<eng::GameObject> second(&extra);
    Frames(1);
    EXPECT_EQ(UserInterface_Manager::Instance.Get(), &first);
    EXPECT_FALSE(second) << "its object is destroyed";
}

} // namespace
