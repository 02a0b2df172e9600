// The main menu scene's wiring: the settings panel holds the sound and the links, and the pages out
// of the app are named in the log. (The screens' own hooks have tests of their own.)
#include "content/scenes/MainMenuScene.h"

#include <gmock/gmock.h>

#include "engine/prefs/Prefs.h"
#include "engine/services/App.h"
#include "engine/services/Localization.h"
#include "engine/services/Settings.h"
#include "engine/services/Web.h"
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
    EXPECT_FALSE(Shown("ComingSoonPanel"));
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

TEST_F(MainMenuSceneTest, TheSettingsPanelHoldsTheSoundTheConsentReviewAndTheLinks) {
    LoadMenu();
    Click("Settings");
    for (const char* name : {"Mute_Resume_Music", "OnWithdrawButtonClicked", "PrivacyPolicyBtnCallBack", "RateUs",
                             "MoreApps", "SettingsClose"})
        EXPECT_TRUE(Shown(name)) << name;
    Click("OnWithdrawButtonClicked");
    EXPECT_TRUE(Shown("SettingsPopup"));
    Click("OnSettingsNoClicked");
    Click("SettingsClose");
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
    eng::Settings::Set("rateAppUrlPrefix", "https://store.example/app?id=");
    eng::Settings::Set("privacyPolicyUrl", "https://meadowrun.example/privacy");
    LoadMenu();
    Click("Settings");
    eng::Log::Clear();
    Click("RateUs");
    Click("PrivacyPolicyBtnCallBack");
    Click("MoreApps");
    std::vector<std::string> lines;
    for (const auto& line : eng::Log::Entries()) lines.push_back(line.text);
    const std::string recorded = " (recorded only: this session opens no links)";
    EXPECT_THAT(lines, ::testing::ElementsAre("Opening https://store.example/app?id=" + eng::App::identifier() + recorded,
                                              "Opening https://meadowrun.example/privacy" + recorded,
                                              "No address is set for the developer page; nothing to open"));
}

TEST_F(MainMenuSceneTest, ASecondPressOnPlayInTheSameFrameStartsOneRun) {
    LoadMenu();
    UserInterface_Manager::Instance->GameStart();
    UserInterface_Manager::Instance->GameStart();
    Frames(2);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Game Play");
    EXPECT_EQ(eng::Prefs::GetInt("GP"), 1) << "one game counted";
}

} // namespace
