// The splash scene as the app opens it: about eight seconds, the banner asked for and hidden, then
// the main menu; the back key quits there.
#include "content/scenes/SplashScene.h"

#include "engine/services/App.h"
#include "game/ui/SplashScript.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

// Nothing is added to the menu fixture; the class only gives these tests a suite name of their
// own.
class SplashSceneTest : public MenuTest {};

TEST_F(SplashSceneTest, TheBarFillsInAboutFourSecondsAndTheMenuFollowsFourSecondsLater) {
    ASSERT_EQ(eng::SceneManager::SceneNameAt(0), kSplashSceneName) << "the app opens build position 0";
    ASSERT_EQ(eng::SceneManager::SceneNameAt(1), "Game Play") << "the character screen's START opens position 1";
    eng::SceneManager::LoadSceneNow(0);
    Frames(1);
    EXPECT_EQ(ads_->banners, 1) << "the banner is asked for on start";
    const auto& bar = *eng::GameObject::FindObjectOfType<SplashScript>()->slider;
    // Half of the roughly four seconds the bar takes, so it should stand near 0.5; the tolerance
    // absorbs the rounding to whole frames.
    Advance(2.0);
    EXPECT_NEAR(bar.value(), 0.5f, 0.02f);
    Advance(2.0);
    EXPECT_GT(bar.value(), 0.98f);
    // Brings the total to 2.0 + 2.0 + 3.8 = 7.8 seconds, just before the change. The next 0.5
    // makes 8.3, so the menu has to open between those two moments.
    Advance(3.8);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), kSplashSceneName);
    EXPECT_EQ(ads_->bannerHides, 0);
    Advance(0.5);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Main Menu");
    EXPECT_EQ(ads_->bannerHides, 1);
    // Counts the lines instead of looking for one, so that hiding the banner twice would fail.
    int hiding = 0;
    for (const auto& line : eng::Log::Entries()) hiding += line.text == "Hiding Banner in Utils.";
    EXPECT_EQ(hiding, 1);
}

TEST_F(SplashSceneTest, WithoutAnAdvertisingServiceTheSplashStillGoesOn) {
    eng::GameObject::Destroy(&AdsProvider::instance->gameObject());
    // Lets the removal take effect before the splash scene starts.
    Frames(1);
    eng::SceneManager::LoadSceneNow(0);
    Advance(8.5);
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "Main Menu");
}

TEST_F(SplashSceneTest, TheBackKeyQuitsFromTheSplash) {
    eng::SceneManager::LoadSceneNow(0);
    Frames(1);
    // Checked before the key as well, so that the request seen afterwards can only come from the
    // press.
    EXPECT_FALSE(eng::App::QuitRequested());
    eng::Input::QueueKeyDown(eng::Key::Back);
    Frames(1);
    EXPECT_TRUE(eng::App::QuitRequested());
}

} // namespace
