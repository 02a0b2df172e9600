// The main menu scene's wiring: the settings panel holds the sound and the links, and the pages out
// of the app are named in the log. (The screens' own hooks have tests of their own.)
#include "content/scenes/MainMenuScene.h"

#include <gmock/gmock.h>

#include "engine/prefs/Prefs.h"
#include "engine/services/App.h"
#include "engine/services/Localization.h"
#include "engine/services/Settings.h"
#include "engine/services/Web.h"
#include "game/ui/LocalizationScript.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UserInterface_Manager.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

class MainMenuSceneTest : public MenuTest {
protected:
    void TearDown() override {
        eng::Settings::Reset();
        eng::Web::SetReachable(true);
        MenuTest::TearDown();
    }
};

TEST_F(MainMenuSceneTest, TheLanguagesButtonOpensTheTogglesAndAChoiceRewritesTheMenuAtOnce) {
    LoadMenu();
    EXPECT_EQ(eng::Prefs::GetString("CurrentLang", ""), "English") << "a first launch stores English";
    const auto caption = [](const char* button) {
        return Widget(button).GetComponentInChildren<eng::Text>()->text;
    };
    EXPECT_EQ(caption("GameStart"), "PLAY");
    Click("Languages");
    EXPECT_TRUE(Shown("LanguagesPanel"));
    EXPECT_FALSE(Shown("MainMenu"));
    EXPECT_TRUE(Widget("englishToggle").GetComponent<eng::Toggle>()->isOn());
    Click("hindiToggle");
    EXPECT_EQ(eng::Prefs::GetString("CurrentLang", ""), "Hindi");
    EXPECT_EQ(Widget("LanguagesTitle").GetComponent<eng::Text>()->text, eng::Localization::Get("LANGUAGES", "Hindi"));
    Click("LanguagesBack");
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("LanguagesPanel"));
    EXPECT_EQ(caption("GameStart"), eng::Localization::Get("PLAY", "Hindi"));
    EXPECT_EQ(caption("Languages"), eng::Localization::Get("LANGUAGE", "Hindi"));
    // The exit panel's texts are LocalizationScript's fields: written before the panel first opens.
    eng::Input::QueueKeyDown(eng::Key::Back);
    Advance(1.0);
    EXPECT_EQ(Widget("ExitQuestion").GetComponent<eng::Text>()->text,
              eng::Localization::Get("Do You Really Want To Exit?", "Hindi"));
    EXPECT_EQ(caption("GameExit"), eng::Localization::Get("YES", "Hindi"));

    LoadMenu(); // the next visit, as the next launch: the stored choice applies at once
    EXPECT_EQ(caption("GameStart"), eng::Localization::Get("PLAY", "Hindi"));
    EXPECT_EQ(caption("FreeCoins_Video"), eng::Localization::Format("+{0} FREE", std::vector<std::string>{"200"}));
}

// Every amount the menus show (balances, prices, statistics) is written one way, the language's,
// and is written again when the language changes, on screens opened before and after the change.
TEST_F(MainMenuSceneTest, EveryAmountIsWrittenAsTheLanguageWritesNumbersAndFollowsAChange) {
    eng::Prefs::SetInt("TotalCoins", 4500);
    eng::Prefs::SetInt("ValidCoinsToBuyMagnet", 2000);
    eng::Prefs::SetInt("ValidcoinsToBuyFire", 1000);
    eng::Prefs::SetInt("ValidCoinsToBuyDoubleCoins", 16000);
    eng::Prefs::SetInt("TOTAL COINS", 12345);
    LoadMenu();
    const auto text = [](const std::string& widget) { return Widget(widget).GetComponent<eng::Text>()->text; };
    const auto dressPrice = [](const char* button) {
        return Widget(button).transform().Find("Price")->Find("Amount")->gameObject().GetComponent<eng::Text>()->text;
    };
    const auto caption = [](const char* button) { return Widget(button).GetComponentInChildren<eng::Text>()->text; };
    struct Seen {
        std::string balance, upgradesBalance, magnet, jetpack, multiplier, charactersBalance, character, dress, stat;
    };
    const auto look = [&] {
        Seen s;
        s.balance = text("MainMenuCoins");
        Click("Upgrades");
        s.upgradesBalance = text("Total_Coins_Upgrades");
        s.magnet = text("MagnetText");
        s.jetpack = text("JetPackText");
        s.multiplier = text("MultiplierText");
        Click("UpgradeStoreBack");
        Click("Characters");
        if (Shown("DressPanel0")) Click("Next"); // Lily: for sale, her price on the button
        s.charactersBalance = text("totalCoins_CS");
        s.character = caption("BuyPlayer");
        s.dress = dressPrice("BuyDressOne9");
        Click("CharacterSelectionBack");
        Click("Statistics");
        s.stat = text("totalCoins");
        Click("StatisticsScreenBack");
        return s;
    };
    const Seen english = look();
    EXPECT_EQ(english.balance, "4,500");
    EXPECT_EQ(english.upgradesBalance, "4,500");
    EXPECT_EQ(english.charactersBalance, "4,500");
    EXPECT_EQ(english.magnet, "2,000");
    EXPECT_EQ(english.jetpack, "1,000");
    EXPECT_EQ(english.multiplier, "16,000");
    EXPECT_EQ(english.character, "5,000");
    EXPECT_EQ(english.dress, "1,000");
    EXPECT_EQ(english.stat, "12,345");

    Click("Languages");
    Click("germmanToggle");
    Click("LanguagesBack");
    const Seen german = look();
    EXPECT_EQ(german.balance, "4.500");
    EXPECT_EQ(german.upgradesBalance, "4.500");
    EXPECT_EQ(german.charactersBalance, "4.500");
    EXPECT_EQ(german.magnet, "2.000") << "a price written before the change is written again";
    EXPECT_EQ(german.jetpack, "1.000");
    EXPECT_EQ(german.multiplier, "16.000");
    EXPECT_EQ(german.character, "5.000");
    EXPECT_EQ(german.dress, "1.000");
    EXPECT_EQ(german.stat, "12.345");
}

// Each of the menu phrases the language script writes has its label on the menu, and the store's
// title says what the button that opens it says, in every language.
TEST_F(MainMenuSceneTest, EveryMenuPhraseOfTheLanguageScriptIsOnScreenAndTheStoresTitleMatchesItsButton) {
    LoadMenu();
    const LocalizationScript& words = *eng::GameObject::FindObjectOfType<LocalizationScript>();
    const std::pair<const char*, eng::Ref<eng::Text> LocalizationScript::*> fields[] = {
        {"dailyChallenge1Text", &LocalizationScript::dailyChallenge1Text},
        {"storeText", &LocalizationScript::storeText},
        {"notEnoughCoinsText", &LocalizationScript::notEnoughCoinsText},
        {"exitMenuText", &LocalizationScript::exitMenuText},
        {"exitStatementText", &LocalizationScript::exitStatementText},
        {"yesText", &LocalizationScript::yesText},
        {"noText", &LocalizationScript::noText},
        {"dailyChallenge2Text", &LocalizationScript::dailyChallenge2Text},
        {"statement1Text", &LocalizationScript::statement1Text},
        {"statement2Text", &LocalizationScript::statement2Text},
        {"lifeTimeStatsText", &LocalizationScript::lifeTimeStatsText},
        {"bestDistanceStatsText", &LocalizationScript::bestDistanceStatsText},
        {"totalCoinsText", &LocalizationScript::totalCoinsText},
        {"totalGamesText", &LocalizationScript::totalGamesText},
        {"totalDistanceText", &LocalizationScript::totalDistanceText},
        {"highestScoreText", &LocalizationScript::highestScoreText},
        {"bestDistanceText", &LocalizationScript::bestDistanceText},
        {"highestCoinsText", &LocalizationScript::highestCoinsText},
        {"languagesText", &LocalizationScript::languagesText},
    };
    for (const auto& [name, field] : fields) {
        ASSERT_TRUE(words.*field) << name << " is on no label";
        // The label's own phrase is the one the script writes into it: two phrases on one label
        // would take turns, one at every change of language, the other whenever its screen opens.
        const auto* own = (words.*field)->GetComponent<LocalizedText>();
        ASSERT_NE(own, nullptr) << name << " has no phrase of its own";
        EXPECT_EQ(own->phrase, LocalizationScript::PhraseOf(field)) << name;
    }

    for (const std::string& language : eng::Localization::Languages()) {
        eng::Localization::SetCurrentLanguage(language);
        const std::string button = Widget("Upgrades").GetComponentInChildren<eng::Text>()->text;
        Click("Upgrades");
        EXPECT_EQ(Widget("UpgradesTitle").GetComponent<eng::Text>()->text, button) << language;
        EXPECT_EQ(words.storeText->text, eng::Localization::Get("STORE")) << language;
        Click("UpgradeStoreBack");
    }
}

TEST_F(MainMenuSceneTest, TheSettingsPanelHoldsTheSoundTheConsentReviewAndTheLinks) {
    LoadMenu();
    Click("Settings");
    for (const char* name : {"Mute_Resume_Music", "OnWithdrawButtonClicked", "PrivacyPolicyBtnCallBack", "RateUs",
                             "MoreApps", "SettingsClose"})
        EXPECT_TRUE(Shown(name)) << name;
    Click("OnWithdrawButtonClicked");
    EXPECT_TRUE(Shown("SettingsPopup"));
    // Answers the consent popup first, so that the settings panel beneath it can be closed by its
    // own button.
    Click("OnSettingsNoClicked");
    Click("SettingsClose");
    // The panel is given 0.6 seconds to close before the checks; they do not expect it gone in the
    // frame of the press.
    Advance(0.6);
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("SettingsPanel"));
}

// The back key answers the topmost thing on screen: a panel or popup closes as its own button
// would, and a consent gate, which wants an answer, keeps it. No exit panel ever opens behind one.
TEST_F(MainMenuSceneTest, TheBackKeyClosesTheTopmostPanelAndLeavesAConsentGateOpen) {
    const auto back = [](double seconds) {
        eng::Input::QueueKeyDown(eng::Key::Back);
        Advance(seconds);
    };
    LoadMenu();
    Click("Languages");
    back(0.1);
    EXPECT_FALSE(Shown("LanguagesPanel"));
    EXPECT_TRUE(Shown("MainMenu"));
    Advance(1.0);
    EXPECT_FALSE(Shown("ExitMenu")) << "the key that closed the languages also asked for the exit panel";

    Click("Settings");
    Click("OnWithdrawButtonClicked");
    back(0.1);
    EXPECT_FALSE(Shown("SettingsPopup")) << "back on the question is its no";
    EXPECT_TRUE(Shown("SettingsPanel"));
    back(0.6);
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_TRUE(Shown("MainMenu"));
    Advance(1.0);
    EXPECT_FALSE(Shown("ExitMenu"));

    // A new player under the age popup, then the privacy dialog of the next start.
    eng::Prefs::SetInt("GDRPEnable", 0);
    eng::Prefs::SetInt("ConsentValue", 0);
    eng::Web::SetReachable(false);
    LoadMenu();
    ASSERT_TRUE(Shown("GDPRPopup"));
    back(1.0);
    EXPECT_TRUE(Shown("GDPRPopup"));
    EXPECT_FALSE(Shown("ExitMenu")) << "an exit panel opened behind the consent popup";
    Click("AccetptButton");
    Advance(1.0);
    EXPECT_FALSE(Shown("GDPRPopup"));
    EXPECT_FALSE(Shown("ExitMenu"));
    LoadMenu();
    ASSERT_TRUE(Shown("Consent"));
    back(1.0);
    EXPECT_TRUE(Shown("Consent"));
    EXPECT_FALSE(Shown("ExitMenu")) << "an exit panel opened behind the privacy dialog";
}

TEST_F(MainMenuSceneTest, ThePagesOutOfTheAppComeFromTheSettings) {
    // Both addresses are in place before the menu loads. None is set for the developer page, so
    // that MoreApps takes the path for a missing address.
    eng::Settings::Set("rateAppUrlPrefix", "https://store.example/app?id=");
    eng::Settings::Set("privacyPolicyUrl", "https://meadowrun.example/privacy");
    LoadMenu();
    Click("Settings");
    // Cleared after the panel is open, so that only the three presses below can add lines.
    // ElementsAre wants exactly these lines in this order, and any extra line fails the test.
    eng::Log::Clear();
    Click("RateUs");
    Click("PrivacyPolicyBtnCallBack");
    Click("MoreApps");
    std::vector<std::string> lines;
    for (const auto& line : eng::Log::Entries()) lines.push_back(line.text);
    const std::string recorded = " (recorded only: this session opens no links)";
    // The store address is the prefix with the app's identifier joined directly to it, so the
    // prefix has to end where the identifier begins.
    EXPECT_THAT(lines, ::testing::ElementsAre("Opening https://store.example/app?id=" + eng::App::identifier() + recorded,
                                              "Opening https://meadowrun.example/privacy" + recorded,
                                              "No address is set for the developer page; nothing to open"));
}

TEST_F(MainMenuSceneTest, ASecondPressOnPlayInTheSameFrameStartsOneRun) {
    LoadMenu();
    // Both calls go straight to the manager, with no frame between them, as two touches in one
    // frame would.
    UserInterface_Manager::Instance->GameStart();
    UserInterface_Manager::Instance->GameStart();
    Frames(2);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Game Play");
    // The counter exposes a second start that the scene name cannot: two accepted presses would
    // also end in the run, but with 2 stored here.
    EXPECT_EQ(eng::Prefs::GetInt("GP"), 1) << "one game counted";
}

// Every screen's BACK is one button to the player: the same shape, colour, size, corner and word.
TEST_F(MainMenuSceneTest, EveryBackButtonLooksTheSame) {
    LoadMenu();
    std::vector<eng::Button*> buttons;
    eng::GameObject::FindObjectOfType<UserInterface_Manager>()->gameObject().GetComponentsInChildren(buttons, true);
    struct Look {
        std::string name, sprite, caption;
        eng::Vec4 color, ink;
        eng::Rect rect;
    };
    std::vector<Look> backs;
    for (eng::Button* b : buttons) {
        const std::string& name = b->gameObject().name;
        const bool back = name.size() > 4 && name.compare(name.size() - 4, 4, "Back") == 0 &&
                          name.find("CallBack") == std::string::npos; // a link's method, not a way back
        if (!back) continue;
        eng::Transform* caption = b->transform().Find("Caption");
        ASSERT_NE(caption, nullptr) << name;
        const eng::Text& text = *caption->gameObject().GetComponent<eng::Text>();
        const eng::Image& face = *b->GetComponent<eng::Image>();
        backs.push_back({name, face.sprite, text.text, face.color, text.color, b->GetComponent<eng::RectTransform>()->CanvasRect()});
    }
    ASSERT_GE(backs.size(), 5u) << "the four screens and the languages panel";
    const Look& first = backs.front();
    for (const Look& l : backs) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.sprite, first.sprite) << l.name << " vs " << first.name;
        EXPECT_EQ(l.caption, first.caption) << l.name << " vs " << first.name;
        EXPECT_EQ(l.color, first.color) << l.name << " vs " << first.name;
        EXPECT_EQ(l.ink, first.ink) << l.name << " vs " << first.name;
        EXPECT_EQ(l.rect.x, first.rect.x) << l.name << " vs " << first.name;
        EXPECT_EQ(l.rect.y, first.rect.y) << l.name << " vs " << first.name;
        EXPECT_EQ(l.rect.w, first.rect.w) << l.name << " vs " << first.name;
        EXPECT_EQ(l.rect.h, first.rect.h) << l.name << " vs " << first.name;
    }
}

// A buy button says before it is pressed whether the balance reaches its price: the upgrades'
// buttons and the characters' main button grey (their price red) while it does not.
TEST_F(MainMenuSceneTest, BuyButtonsTheBalanceDoesNotReachLookGreyed) {
    const auto face = [](const char* button) { return Widget(button).GetComponent<eng::Image>()->color; };
    const auto grey = [](eng::Vec4 c) { return c.x == c.y && c.y == c.z; };
    const char* const upgrades[] = {"BuyMagnet", "BuyJetPack", "Buy_Score_multiplier"};
    for (const int coins : {0, 1000000}) {
        eng::Prefs::SetInt("TotalCoins", coins);
        LoadMenu();
        Click("Upgrades");
        Frames(1);
        for (const char* b : upgrades) EXPECT_EQ(grey(face(b)), coins == 0) << b << " with " << coins << " coins";
        Click("UpgradeStoreBack");
        Click("Characters");
        EXPECT_FALSE(grey(face("BuyPlayer"))) << "START costs nothing";
        Click("Next"); // the second character, for sale
        Frames(1);
        EXPECT_EQ(grey(face("BuyPlayer")), coins == 0) << "the character's price with " << coins << " coins";
        Click("CharacterSelectionBack");
    }
}

} // namespace
