// The upgrade store: what its creation writes or loads, and the purchase rules of its three powers.
#include "game/profile/_StoreManagers.h"

#include "engine/prefs/Prefs.h"
#include "engine/services/Localization.h"
#include "game/core/GameManager.h"
#include "game/profile/DataManager.h"
#include "game/ui/UserInterface_Manager.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

using eng::Prefs;

class StoreManagersTest : public MenuTest {
protected:
    // A store with its screen's bars, labels and notice, as the screen will have them.
    _StoreManagers& MakeStore(float startLevel = 0.0f) {
        eng::GameObject& profile = eng::GameObject::Create("DataManager");
        profile.AddComponent<DataManager>();
        eng::GameObject& obj = eng::GameObject::Create("Store");
        obj.SetActive(false); // wired first, created (Awake) when switched on, as a scene load does
        auto& s = obj.AddComponent<_StoreManagers>();
        s.SMT_Value = s.SFET_Value = s.SDCD_value = startLevel;
        auto bar = [&](const char* name) { return &eng::GameObject::Create(name, &obj.transform()).AddComponent<eng::Image>(); };
        auto label = [&](const char* name) { return &eng::GameObject::Create(name, &obj.transform()).AddComponent<eng::Text>(); };
        s.MagnetBar = bar("MagnetBar");
        s.JetPack = bar("JetPack");
        s.DoubleCoinsBar = bar("DoubleCoinsBar");
        s.MagnetText = label("MagnetText");
        s.JetPackText = label("JetPackText");
        s.MultiplierText = label("MultiplierText");
        eng::GameObject& notice = eng::GameObject::Create("_Store");
        notice.SetActive(false);
        s._Store = &notice;
        obj.SetActive(true);
        return s;
    }
    static void Coins(int c) { DataManager::data->TotalCoins(c); }
    static int Coins() { return DataManager::data->TotalCoins(); }
};

TEST_F(StoreManagersTest, AFreshInstallWritesSevenSecondsFiveHundredCoinsAndTheScenesLevels) {
    _StoreManagers& s = MakeStore(0.4f);
    EXPECT_EQ(_StoreManagers::instance.Get(), &s);
    for (const char* key : {"Booster", "MagnetTime", "DoubleCoins"}) EXPECT_EQ(Prefs::GetFloat(key, -1), 7.0f) << key;
    for (const char* key : {"ValidCoinsToBuyMagnet", "ValidcoinsToBuyFire", "ValidCoinsToBuyDoubleCoins"})
        EXPECT_EQ(Prefs::GetInt(key, -1), 500) << key;
    for (const char* key : {"SMT", "SFET", "SDCD"}) EXPECT_EQ(Prefs::GetFloat(key, -1), 0.4f) << key;
    EXPECT_EQ(s.MagnetText->text, "500");
    EXPECT_EQ(s.MagnetBar->fillAmount, 1.0f) << "a fresh install leaves the bars as the scene has them";
}

TEST_F(StoreManagersTest, EachGroupLoadsOnlyWhenItsKeysAreThere) {
    // Durations and levels need all three keys; prices only the jetpack's.
    Prefs::SetFloat("Booster", 12);
    Prefs::SetFloat("MagnetTime", 17);
    Prefs::SetInt("ValidcoinsToBuyFire", 1000);
    Prefs::SetInt("ValidCoinsToBuyMagnet", 2000);
    Prefs::SetFloat("SMT", 0.2f);
    Prefs::SetFloat("SFET", 0.6f);
    Prefs::SetFloat("SDCD", 0.8f);
    _StoreManagers& s = MakeStore();
    EXPECT_EQ(s._JetPackPower, 7.0f) << "\"DoubleCoins\" is missing: the three durations are written anew";
    EXPECT_EQ(Prefs::GetFloat("Booster"), 7.0f);
    EXPECT_EQ(Prefs::GetFloat("DoubleCoins"), 7.0f);
    EXPECT_EQ(s.validBuyMagnetCoins, 2000);
    EXPECT_EQ(s.Valid_Buy_JetPack_Coins, 1000);
    EXPECT_EQ(s.Valid_Buy_Multiplier_Coins, 0) << "absent, yet loaded because the jetpack's price decides";
    EXPECT_EQ(s.MultiplierText->text, "0");
    EXPECT_EQ(s.SFET_Value, 0.6f);
    EXPECT_EQ(s.JetPack->fillAmount, 0.6f);
    EXPECT_EQ(s.DoubleCoinsBar->fillAmount, 0.8f);
}

TEST_F(StoreManagersTest, WithoutTheJetpacksPriceKeyTheOtherPricesAreWrittenAnew) {
    Prefs::SetInt("ValidCoinsToBuyMagnet", 4000);
    Prefs::SetInt("ValidCoinsToBuyDoubleCoins", 8000);
    _StoreManagers& s = MakeStore();
    EXPECT_EQ(s.validBuyMagnetCoins, 500);
    EXPECT_EQ(Prefs::GetInt("ValidCoinsToBuyMagnet"), 500);
    EXPECT_EQ(Prefs::GetInt("ValidCoinsToBuyDoubleCoins"), 500);
}

TEST_F(StoreManagersTest, FivePurchasesFillAPowerAndTheSixthDoesNothing) {
    struct Power {
        void (_StoreManagers::*buy)();
        const char* priceKey;
        const char* levelKey;
        const char* durationKey;
        eng::Ref<eng::Text> _StoreManagers::*label;
        eng::Ref<eng::Image> _StoreManagers::*bar;
    };
    const Power powers[] = {
        {&_StoreManagers::BuyMagnet, "ValidCoinsToBuyMagnet", "SMT", "MagnetTime", &_StoreManagers::MagnetText,
         &_StoreManagers::MagnetBar},
        {&_StoreManagers::BuyJetPack, "ValidcoinsToBuyFire", "SFET", "Booster", &_StoreManagers::JetPackText,
         &_StoreManagers::JetPack},
        {&_StoreManagers::Buy_Score_multiplier, "ValidCoinsToBuyDoubleCoins", "SDCD", "DoubleCoins",
         &_StoreManagers::MultiplierText, &_StoreManagers::DoubleCoinsBar},
    };
    struct Step {
        float level, duration;
        int nextPrice;
    };
    const Step steps[] = {{0.2f, 12, 1000}, {0.4f, 17, 2000}, {0.6f, 22, 4000}, {0.8f, 27, 8000}, {1.0f, 32, 16000}};
    for (const Power& p : powers) {
        Prefs::DeleteAll();
        eng::SceneManager::LoadSceneNow("Game Play"); // a fresh scene for each power's store
        _StoreManagers& s = MakeStore();
        Coins(500 + 1000 + 2000 + 4000 + 8000 + 16000);
        int spent = 0, price = 500;
        for (const Step& st : steps) {
            (s.*p.buy)();
            spent += price;
            price = st.nextPrice;
            EXPECT_EQ(Prefs::GetFloat(p.levelKey), st.level) << p.levelKey;
            EXPECT_EQ(Prefs::GetFloat(p.durationKey), st.duration) << p.durationKey;
            EXPECT_EQ(Prefs::GetInt(p.priceKey), st.nextPrice) << p.priceKey;
            EXPECT_EQ((s.*p.label)->text, eng::Localization::FormatNumber(st.nextPrice));
            EXPECT_EQ((s.*p.bar)->fillAmount, st.level);
            EXPECT_EQ(Coins(), 31500 - spent);
        }
        EXPECT_EQ(Prefs::GetFloat(p.levelKey), 1.0f) << "five steps of 0.2 land on 1 exactly";
        (s.*p.buy)(); // the sixth press, with 16000 coins left
        EXPECT_EQ(Coins(), 16000) << p.levelKey << ": nothing spent";
        EXPECT_EQ(Prefs::GetFloat(p.durationKey), 32.0f);
        EXPECT_EQ((s.*p.label)->text, "16,000") << "a price is written as the player's language writes numbers";
        EXPECT_FALSE(s._Store->activeSelf()) << "a full power shows no notice";
    }
}

TEST_F(StoreManagersTest, AnExactBalanceBuysAndLeavesNothing) {
    _StoreManagers& s = MakeStore();
    Coins(500);
    s.BuyJetPack();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(s._JetPackPower, 12.0f);
}

TEST_F(StoreManagersTest, ShortOfCoinsTheNoticeShowsForHalfASecondAndTheFirstHideWins) {
    _StoreManagers& s = MakeStore();
    Coins(499);
    s.BuyMagnet();
    EXPECT_TRUE(s._Store->activeSelf());
    Advance(0.3);
    s.BuyMagnet(); // again within the half second: shown again, hidden by the first call
    EXPECT_TRUE(s._Store->activeSelf());
    Advance(0.25);
    EXPECT_FALSE(s._Store->activeSelf()) << "the first scheduled \"ShowPopUp\" hides it";
    EXPECT_TRUE(s.IsInvoking(_StoreManagers::kShowPopUp));
    Advance(0.3);
    EXPECT_FALSE(s.IsInvoking(_StoreManagers::kShowPopUp));
    EXPECT_EQ(Coins(), 499);
    EXPECT_EQ(Prefs::GetFloat("SMT"), 0.0f);
    EXPECT_EQ(Prefs::GetInt("ValidCoinsToBuyMagnet"), 500);
}

TEST_F(StoreManagersTest, ALevelThatMissesOneEndsAboveItAndThenOnlyShowsTheNotice) {
    _StoreManagers& s = MakeStore(0.1f);
    Coins(1000000);
    for (int i = 0; i < 6; ++i) s.BuyMagnet();
    EXPECT_GT(s.SMT_Value, 1.0f);
    const int left = Coins();
    s.BuyMagnet();
    EXPECT_EQ(Coins(), left);
    Coins(0);
    s.BuyMagnet();
    EXPECT_TRUE(s._Store->activeSelf()) << "above 1 is not exactly 1: short of coins, the notice shows";
}

TEST_F(StoreManagersTest, TheMainMenuCreatesTheStoreSoANewPlayersFirstRunHasSevenSecondPowers) {
    LoadMenu();
    ASSERT_TRUE(_StoreManagers::instance);
    Click("GameStart");
    Frames(1);
    ASSERT_EQ(eng::SceneManager::ActiveSceneName(), "Game Play");
    EXPECT_EQ(GameManager::instance->MagnetpowerDuration, 7.0f);
    EXPECT_EQ(GameManager::instance->JetPackPowerDuration, 7.0f);
    EXPECT_EQ(GameManager::instance->MultiplierDuration, 7.0f);
}

TEST_F(StoreManagersTest, APurchaseRefreshesTheMenusCoinLabels) {
    LoadMenu();
    auto& upgrades = eng::GameObject::Create("Total_Coins_Upgrades", &eng::UIRouter::FindWidget("MainMenu")->transform())
                         .AddComponent<eng::Text>();
    UserInterface_Manager::Instance->Total_Coins_Upgrades = &upgrades;
    Coins(700);
    _StoreManagers::instance->BuyMagnet();
    EXPECT_EQ(upgrades.text, "200");
}

} // namespace
