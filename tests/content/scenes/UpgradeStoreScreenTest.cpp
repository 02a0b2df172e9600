// The upgrade store screen as a player uses it: the purchase table through its buttons, the labels,
// bars and durations that follow, the coin texts, the notice, and purchases kept across a restart.
#include "content/scenes/UpgradeStoreScreen.h"

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/prefs/SqlitePrefsStore.h"
#include "game/profile/DataManager.h"
#include "game/ui/UserInterface_Manager.h"
#include "game/profile/_StoreManagers.h"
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
    struct Power {
        const char* button;
        const char* price;
        const char* bar;
        const char* duration;
    };
    const Power powers[] = {{"BuyMagnet", "MagnetText", "MagnetBar", "MagnetDuration"},
                            {"BuyJetPack", "JetPackText", "JetPack", "JetPackDuration"},
                            {"Buy_Score_multiplier", "MultiplierText", "DoubleCoinsBar", "MultiplierDuration"}};
    struct Step {
        float level;
        const char* duration;
        const char* nextPrice;
        const char* coinsLeft;
    };
    const Step table[] = {{0.2f, "12 s", "1,000", "31,000"}, {0.4f, "17 s", "2,000", "30,000"},
                          {0.6f, "22 s", "4,000", "28,000"}, {0.8f, "27 s", "8,000", "24,000"},
                          {1.0f, "32 s", "16,000", "16,000"}};
    for (const Power& p : powers) {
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
            EXPECT_EQ(TextOf("Total_Coins_Upgrades"), st.coinsLeft) << "the balance is written as the prices are";
            EXPECT_EQ(UserInterface_Manager::Instance->MainMenuCoins->text, st.coinsLeft)
                << "the main panel's balance follows within a frame";
        }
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
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("meadow_store_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "profile.sqlite3").string();
    Prefs::Use(eng::SqlitePrefsStore::Open(path));
    Prefs::SetInt("GDRPEnable", 1);
    Prefs::SetInt("ConsentValue", 2);
    Prefs::SetInt("TotalCoins", 1700);
    OpenStore();
    Click("Buy_Score_multiplier");
    {
        const auto crashed = eng::SqlitePrefsStore::Open(path); // what a kill right now would leave
        const eng::PrefValue* coins = crashed->Find("TotalCoins");
        ASSERT_TRUE(coins);
        EXPECT_EQ(std::get<int32_t>(*coins), 1200);
    }

    // A new process: a fresh engine on the same file.
    Prefs::Use(nullptr);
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
    EXPECT_EQ(TextOf("Total_Coins_Upgrades"), "1,200");
    Click("UpgradeStoreBack");
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("UpgradeStore"));
    Prefs::Use(nullptr);
    std::filesystem::remove_all(dir);
}

// A duration or price no purchase writes (hand-edited, damaged, of another type) is rebuilt from
// what its bar says was bought, with one line. Before, 1e30 s read "-9,223,372,036,854,775,808 s"
// (an out-of-range conversion), a duration of another type read 0 s for ever, and a price of
// INT_MIN was a purchase that credited two billion coins.
TEST_F(UpgradeStoreScreenTest, ADamagedStoredDurationOrPriceIsRebuiltFromItsBarWithOneLine) {
    struct Case {
        const char* key;
        eng::PrefValue value;
        const char* label;
        const char* shown;
        const char* line;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The bars: magnet two fifths, jetpack one, multiplier none.
    const Case cases[] = {
        {"DoubleCoins", 1e30f, "MultiplierDuration", "7 s", "duration"},
        {"DoubleCoins", std::numeric_limits<float>::infinity(), "MultiplierDuration", "7 s", "duration"},
        {"MagnetTime", nan, "MagnetDuration", "17 s", "duration"},
        {"MagnetTime", -5.0f, "MagnetDuration", "17 s", "duration"},
        {"MagnetTime", std::string("long"), "MagnetDuration", "17 s", "duration"},
        {"Booster", int32_t{40}, "JetPackDuration", "12 s", "duration"},
        {"ValidCoinsToBuyMagnet", std::numeric_limits<int32_t>::min(), "MagnetText", "2,000", "price"},
        {"ValidCoinsToBuyMagnet", int32_t{-1}, "MagnetText", "2,000", "price"},
        {"ValidcoinsToBuyFire", 1000.5f, "JetPackText", "1,000", "price"},
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        Prefs::SetInt("GDRPEnable", 1);
        Prefs::SetInt("ConsentValue", 2);
        Prefs::SetFloat("SMT", 0.4f);
        Prefs::SetFloat("SFET", 0.2f);
        Prefs::SetFloat("SDCD", 0.0f);
        Prefs::SetFloat("MagnetTime", 17);
        Prefs::SetFloat("Booster", 12);
        Prefs::SetFloat("DoubleCoins", 7);
        Prefs::SetInt("ValidCoinsToBuyMagnet", 2000);
        Prefs::SetInt("ValidcoinsToBuyFire", 1000);
        Prefs::SetInt("ValidCoinsToBuyDoubleCoins", 500);
        Prefs::Store().Set(c.key, c.value);
        Prefs::SetInt("TotalCoins", 1000);
        eng::Log::Clear();
        OpenStore();
        const std::string what = std::string(c.key) + " " + c.label;
        EXPECT_EQ(TextOf(c.label), c.shown) << what;
        int lines = 0;
        for (const auto& l : eng::Log::Entries())
            lines += l.text.find("Upgrade store:") != std::string::npos && l.text.find(c.line) != std::string::npos;
        EXPECT_EQ(lines, 1) << what;
        for (const char* key : {"MagnetTime", "Booster", "DoubleCoins"}) EXPECT_GT(Prefs::GetFloat(key, 0), 0.0f) << what;
        Click("BuyMagnet"); // 2,000 with 1,000 coins: nothing bought, and no credit either
        EXPECT_EQ(DataManager::data->TotalCoins(), 1000) << what;
        EXPECT_TRUE(Shown("_Store")) << what;
    }
}

// A price stored near the largest number: the next one stops there instead of wrapping negative.
TEST_F(UpgradeStoreScreenTest, APriceNearTheLargestNumberDoublesToItAndNoFurther) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    Prefs::SetInt("ValidcoinsToBuyFire", 500);
    Prefs::SetInt("ValidCoinsToBuyDoubleCoins", 2'000'000'000);
    Prefs::SetInt("TotalCoins", kMax);
    OpenStore();
    Click("Buy_Score_multiplier");
    EXPECT_EQ(DataManager::data->TotalCoins(), kMax - 2'000'000'000);
    EXPECT_EQ(TextOf("MultiplierText"), "2,147,483,647");
    EXPECT_EQ(Prefs::GetInt("ValidCoinsToBuyDoubleCoins"), kMax);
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
