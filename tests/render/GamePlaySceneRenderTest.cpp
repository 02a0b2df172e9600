// The real "Game Play" scene drawn offscreen: the runner, the track and the sky must be where the
// follow camera should show them.
#include "content/scenes/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "game/core/GameStatics.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/RenderTarget.h"
#include "tests/render/GlFixture.h"

namespace {
class GamePlaySceneRender : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ResetGameStatics();
        eng::Audio::UseBackend(nullptr);
        RegisterScenes();
        eng::SceneManager::LoadSceneNow("Game Play");
    }
    void TearDown() override {
        GlTest::TearDown();
        ResetGameStatics();
    }
    Picture Draw(int w = 360, int h = 640) {
        std::string error;
        if (!renderer_.ready()) {
            EXPECT_TRUE(renderer_.Init(error)) << error;
        }
        auto target = platform::RenderTarget::Create(w, h, error);
        EXPECT_TRUE(target) << error;
        if (!target) return {};
        target->Bind();
        stats_ = renderer_.Render(w, h);
        Picture p{w, h, target->ReadPixels()};
        platform::RenderTarget::Unbind();
        return p;
    }
    platform::GlRenderer renderer_;
    platform::RenderStats stats_;
};

bool Sky(const eng::Vec3& c) { return c.b > 0.7f && c.b > c.r + 0.1f; }
bool Path(const eng::Vec3& c) { return c.r > 0.55f && c.r > c.g && c.g > c.b + 0.08f; }
bool Grass(const eng::Vec3& c) { return c.g > c.r + 0.08f && c.g > c.b + 0.08f; }
bool Dress(const eng::Vec3& c) { return c.r > 0.55f && c.g < 0.35f && c.b < 0.45f; }
} // namespace

TEST_F(GamePlaySceneRender, RunnerTrackAndSkyAreWhereTheCameraLooks) {
    Frames(3);
    const Picture p = Draw();
    ASSERT_FALSE(p.rgba.empty());
    // Sky over the top fifth (the picture's top rows come first), brighter toward the horizon.
    EXPECT_GT(p.Share(0, 0, 360, 100, Sky), 0.6f);
    EXPECT_GT(Luma(p.Mean(0, 150, 360, 170)), Luma(p.Mean(0, 0, 360, 20)));
    // The path fills the bottom centre, grass the flanks below the horizon.
    EXPECT_GT(p.Share(120, 560, 240, 640, Path), 0.6f);
    EXPECT_GT(p.Share(0, 260, 40, 330, Grass) + p.Share(320, 260, 360, 330, Grass), 0.4f);
    // The runner's dress stands in the middle lane, below the centre of the view.
    EXPECT_GT(p.Share(150, 330, 210, 460, Dress), 0.08f);
    EXPECT_LT(p.Share(0, 330, 90, 460, Dress), 0.01f);
    // Draws are bounded by distinct meshes and materials, not by the thousands of objects.
    EXPECT_LT(stats_.drawCalls, 400);
    EXPECT_GT(stats_.instances, stats_.drawCalls);
}

TEST_F(GamePlaySceneRender, TheRunnerMovesWithItsLaneAndTheCameraFollows) {
    Frames(3);
    eng::Input::QueuePointerDown({360, 640});
    eng::Input::QueuePointerUp({360, 640});
    Frames(2);
    eng::Input::QueueKeyDown(eng::Key::Right);
    Advance(0.5); // the runner is over in lane 2; the camera has eased only part of the way
    const Picture p = Draw();
    const float right = p.Share(220, 330, 330, 460, Dress);
    const float left = p.Share(30, 330, 140, 460, Dress);
    EXPECT_GT(right, 0.05f);
    EXPECT_LT(left, 0.01f);
}
