// The upgrade store screen as a player uses it: the purchase table through its buttons, the labels,
// bars and durations that follow, the coin texts, the notice, and purchases kept across a restart.
#include "content/scenes/UpgradeStoreScreen.h"

#include <cstdlib>
#include <filesystem>

#include "engine/prefs/SqlitePrefsStore.h"
#include "game/profile/DataManager.h"
#include "game/ui/UserInterface_Manager.h"
#include "game/ui/_StoreManagers.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

using eng::Prefs;

// Presses the real buttons and reads the results from the widgets, so both the purchase and the
// display that follows it are covered.
class UpgradeStoreScreenTest : public MenuTest {
protected:
    static std::string TextOf(const std::string& widget) { return Widget(widget).GetComponent<eng::Text>()->text; }
    static float Fill(const std::string& bar) { return Widget(bar).GetComponent<eng::Image>()->fillAmount; }
    static void OpenStore() {
        LoadMenu();
        Click("Upgrades");
    }
};

TEST_F(UpgradeStoreScreenTest, FivePurchasesThroughEachButtonFollowTheTableAndTheSixthChangesNothing) {
    // The widget names that belong to one power. They follow no common pattern, so they are listed
    // in full.
    struct Power {
        const char* button;
        const char* price;
        const char* bar;
        const char* duration;
    };
    const Power powers[] = {{"BuyMagnet", "MagnetText", "MagnetBar", "MagnetDuration"},
                            {"BuyJetPack", "JetPackText", "JetPack", "JetPackDuration"},
                            {"Buy_Score_multiplier", "MultiplierText", "DoubleCoinsBar", "MultiplierDuration"}};
    // What the screen must show after one purchase: the new level and duration, the price of the
    // next purchase and the coins left.
    struct Step {
        float level;
        const char* duration;
        const char* nextPrice;
        int coinsLeft;
    };
    // The prices paid are 500, 1,000, 2,000, 4,000 and 8,000, together 15,500, so 31,500 coins
    // fall to 16,000. Each row's price is what the next row pays: after the first purchase 31,000
    // - 1,000 = 30,000. Each purchase adds 0.2 to the level and 5 seconds to the duration,
    // starting from 7.
    const Step table[] = {{0.2f, "12 s", "1,000", 31000}, {0.4f, "17 s", "2,000", 30000}, {0.6f, "22 s", "4,000", 28000},
                          {0.8f, "27 s", "8,000", 24000}, {1.0f, "32 s", "16,000", 16000}};
    for (const Power& p : powers) {
        // Every power starts from an empty profile with the full balance. This also wipes the two
        // consent values, so they are written again before the menu loads.
        Prefs::DeleteAll();
        Prefs::SetInt("GDRPEnable", 1);
        Prefs::SetInt("ConsentValue", 2);
        Prefs::SetInt("TotalCoins", 31500);
        OpenStore();
        EXPECT_EQ(TextOf(p.price), "500");
        EXPECT_EQ(TextOf(p.duration), "7 s");
        EXPECT_EQ(Fill(p.bar), 0.0f);
        for (const Step& st : table) {
            Click(p.button);
            EXPECT_EQ(TextOf(p.price), st.nextPrice) << p.button;
            EXPECT_EQ(TextOf(p.duration), st.duration) << p.button << ": the duration follows the purchase";
            EXPECT_EQ(Fill(p.bar), st.level) << p.button;
            EXPECT_EQ(TextOf("Total_Coins_Upgrades"), std::to_string(st.coinsLeft));
            // This text is on the main panel, which is behind the store at this point, and has to
            // keep up all the same.
            EXPECT_EQ(UserInterface_Manager::Instance->MainMenuCoins->text, std::to_string(st.coinsLeft))
                << "the main panel's balance follows within a frame";
        }
        // The mark sits beside the bar under the same parent, so it is looked up from there.
        EXPECT_EQ(Widget(p.bar).transform().parent()->Find("Full")->gameObject().activeSelf(), true)
            << "a full bar says so";
        Click(p.button); // the sixth press, with 16000 coins: exactly the price shown
        EXPECT_EQ(DataManager::data->TotalCoins(), 16000) << p.button << ": nothing spent";
        EXPECT_EQ(TextOf(p.duration), "32 s");
        EXPECT_FALSE(Shown("_Store")) << "a full power shows no notice";
    }
}

TEST_F(UpgradeStoreScreenTest, AnExactBalanceBuysAndShortCoinsShowTheNoticeForHalfASecondEachTimeWithAClick) {
    // Exactly the first price, so a check that asked for more coins than the price would fail
    // here.
    Prefs::SetInt("TotalCoins", 500);
    OpenStore();
    Click("BuyJetPack");
    EXPECT_EQ(DataManager::data->TotalCoins(), 0);
    EXPECT_EQ(TextOf("Total_Coins_Upgrades"), "0");
    EXPECT_FALSE(Shown("_Store"));

    // The purchase above may have clicked already, so only the difference from this count is
    // compared.
    const int clicks = Plays("sfx_click");
    Click("BuyMagnet");
    EXPECT_TRUE(Shown("_Store"));
    EXPECT_EQ(TextOf("NotEnoughCoins"), "Not Enough Coins!");
    Advance(0.25);
    Click("BuyMagnet"); // again within the half second
    EXPECT_TRUE(Shown("_Store"));
    EXPECT_EQ(Plays("sfx_click") - clicks, 2) << "each press clicks";
    // About half a second after the first press. If the second press restarted the wait, the
    // notice would stay until about 0.75 seconds, so the check below shows that it does not.
    Advance(0.22);
    EXPECT_FALSE(Shown("_Store")) << "the first hide call ends the notice";
    Click("BuyMagnet");
    EXPECT_TRUE(Shown("_Store"));
    // Longer than the half second of this last press, so the notice must be gone even if no
    // earlier hide call ended it.
    Advance(0.55);
    EXPECT_FALSE(Shown("_Store"));
    EXPECT_EQ(TextOf("MagnetText"), "500") << "nothing bought";
    EXPECT_EQ(Prefs::GetFloat("MagnetTime"), 7.0f);
}

TEST_F(UpgradeStoreScreenTest, APurchaseIsInTheFileAtTheFramesEndAndTheStoreShowsItAfterARestart) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("meadow_store_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "profile.sqlite3").string();
    // Writes go to the store in use, so the switch comes before the values below. The file is new,
    // so the consent values have to be stored in it as well.
    Prefs::Use(eng::SqlitePrefsStore::Open(path));
    Prefs::SetInt("GDRPEnable", 1);
    Prefs::SetInt("ConsentValue", 2);
    Prefs::SetInt("TotalCoins", 1700);
    OpenStore();
    Click("Buy_Score_multiplier");
    {
        // Opens the file a second time while the game still has it open, and so sees only what has
        // really been written. With no quit or save call in between, 1,700 - 500 = 1,200 must
        // already be there.
        const auto crashed = eng::SqlitePrefsStore::Open(path); // what a kill right now would leave
        const eng::PrefValue* coins = crashed->Find("TotalCoins");
        ASSERT_TRUE(coins);
        // Throws if the value was stored as another type, so this also fixes how the coins are
        // kept.
        EXPECT_EQ(std::get<int32_t>(*coins), 1200);
    }

    // A new process: a fresh engine on the same file.
    Prefs::Use(nullptr);
    // From here to OpenStore the test repeats by hand the preparation a new process needs, since
    // the fixture's SetUp does not run twice. The engine is reset first, so that what is
    // registered after it stays.
    eng::Engine::ResetForTests();
    ResetGameStatics();
    RegisterScenes();
    eng::Engine::SetInputHook([] { eng::UIRouter::RoutePointer(); });
    Prefs::Use(eng::SqlitePrefsStore::Open(path));
    eng::GameObject::Create("AdsProvider").AddComponent<AdsProvider>();
    OpenStore();
    EXPECT_EQ(TextOf("MultiplierText"), "1,000");
    EXPECT_EQ(TextOf("MultiplierDuration"), "12 s");
    EXPECT_EQ(Fill("DoubleCoinsBar"), 0.2f);
    EXPECT_EQ(TextOf("Total_Coins_Upgrades"), "1200");
    Click("UpgradeStoreBack");
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("UpgradeStore"));
    // Takes the store out of use before its directory is deleted, and leaves no later test working
    // on this file.
    Prefs::Use(nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(UpgradeStoreScreenTest, AStoredLevelBelowZeroStartsItsBarEmptyWithOneLogLine) {
    // Only this level is below zero; 0.2 and 0.0 are valid, so exactly one line may be logged.
    Prefs::SetFloat("SMT", -0.4f);
    Prefs::SetFloat("SFET", 0.2f);
    Prefs::SetFloat("SDCD", 0.0f);
    Prefs::SetInt("TotalCoins", 500);
    // Cleared just before the store opens, so that the count covers nothing older.
    eng::Log::Clear();
    OpenStore();
    int lines = 0;
    for (const auto& l : eng::Log::Entries()) lines += l.text.find("Upgrade store:") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Fill("MagnetBar"), 0.0f);
    // The correction is written back to the profile, not just applied to the bar.
    EXPECT_EQ(Prefs::GetFloat("SMT"), 0.0f);
    // Had the level stayed at -0.4, this purchase would bring it to -0.2 and the bar would remain
    // empty. From the corrected 0 it reaches 0.2.
    Click("BuyMagnet");
    EXPECT_EQ(Fill("MagnetBar"), 0.2f) << "the next purchase is the first fifth";
}

} // namespace
