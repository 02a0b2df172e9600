// The main menu scene's wiring: the screens that come later say so, the settings panel holds the
// sound and the links, and the pages out of the app are named in the log.
#include "content/scenes/MainMenuScene.h"

#include <gmock/gmock.h>

#include "engine/services/App.h"
#include "engine/services/Settings.h"
#include "game/ui/UserInterface_Manager.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

class MainMenuSceneTest : public MenuTest {
protected:
    void TearDown() override {
        eng::Settings::Reset();
        MenuTest::TearDown();
    }
};

TEST_F(MainMenuSceneTest, EachScreenStillToComeOpensAPanelThatSaysSoAndClosesBackToTheMenu) {
    for (const char* screen : {"Missions", "Languages"}) {
        LoadMenu();
        Click(screen);
        EXPECT_TRUE(Shown("ComingSoonPanel")) << screen;
        EXPECT_FALSE(Shown("MainMenu")) << screen << ": the back key waits while the panel is up";
        EXPECT_FALSE(Widget("ComingSoonTitle").GetComponent<eng::Text>()->text.empty());
        Click("ComingSoonClose");
        EXPECT_TRUE(Shown("MainMenu"));
        Advance(0.6);
        EXPECT_FALSE(Shown("ComingSoonPanel")) << screen;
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
    Click("OnSettingsNoClicked");
    Click("SettingsClose");
    Advance(0.6);
    EXPECT_TRUE(Shown("MainMenu"));
    EXPECT_FALSE(Shown("SettingsPanel"));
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
