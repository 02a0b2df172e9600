// The splash drawn as the window draws it: the renderer's warm-up pieces are drawn (so the menu's
// first frame finds the rasteriser's code made) and hidden (the picture is the splash's own).
#include "content/scenes/Scenes.h"
#include "content/scenes/SplashScene.h"
#include "engine/audio/Audio.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "game/core/GameStatics.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/RenderTarget.h"
#include "tests/render/GlFixture.h"
#include "tests/render/SceneFixture.h"

namespace {
class SplashSceneRender : public UiGlTest {
protected:
    void SetUp() override {
        UiGlTest::SetUp();
        LoadSceneToDraw(kSplashSceneName);
    }
    void TearDown() override {
        UiGlTest::TearDown();
        ResetGameStatics();
    }
    Picture Draw(platform::RenderStats& stats) { return DrawScene(renderer_, 360, 640, stats, ui_); }
    platform::GlRenderer renderer_;
};
} // namespace

TEST_F(SplashSceneRender, TheWarmUpPiecesAreDrawnAndNeverSeen) {
    Frames(40); // the pieces come in a kind a frame

    eng::GameObject* warmUp = eng::GameObject::Find("RendererWarmUp");
    ASSERT_TRUE(warmUp);
    platform::RenderStats with, without;
    const Picture shown = Draw(with);
    warmUp->SetActive(false);
    const Picture bare = Draw(without);
    ASSERT_FALSE(shown.rgba.empty());
    // Textured and plain, opaque and see-through, one side and both, each twice and once mirrored.
    EXPECT_EQ(with.instances - without.instances, 96);
    EXPECT_GE(with.shadows, 1);
    EXPECT_TRUE(shown.rgba == bare.rgba) << "the warm-up pieces show through the splash's picture";
}
