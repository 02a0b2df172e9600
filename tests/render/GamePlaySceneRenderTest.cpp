// The real "Game Play" scene drawn offscreen: the runner, the track and the sky must be where the
// follow camera should show them.
#include "content/scenes/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "game/core/GameStatics.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiRenderer.h"
#include "tests/game/GameFixture.h"
#include "tests/render/GlFixture.h"
#include "tests/render/SceneFixture.h"

namespace {
class GamePlaySceneRender : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        LoadSceneToDraw("Game Play");
    }
    void TearDown() override {
        GlTest::TearDown();
        ResetGameStatics();
    }
    Picture Draw(int w = 360, int h = 640) { return DrawScene(renderer_, w, h, stats_); }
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
    EXPECT_GT(Luma(p.Mean(0, 100, 360, 115)), Luma(p.Mean(0, 0, 360, 20))); // just over the skyline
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

TEST_F(GamePlaySceneRender, TheFarTrackFadesIntoTheSkyWithoutAnEdge) {
    // The column runs up the middle lane: an item standing in it would be an edge of its own.
    BlockManager::instance->testBlocks = {&EmptyBlock()};
    Frames(3);
    const Picture p = Draw();
    ASSERT_FALSE(p.rgba.empty());
    // Down the middle of the view, from the sky over the far end of the track to the path just above
    // the runner's head, no row differs sharply from the one above: the ring's end melts into the
    // horizon colour instead of cutting a line across the sky (a hard edge steps by about 0.2).
    float steepest = 0.0f;
    int at = 0;
    for (int y = 0; y + 1 < 300; ++y) { // above the runner's head
        const float step = Distance(p.Mean(150, y, 210, y + 1), p.Mean(150, y + 1, 210, y + 2));
        if (step > steepest) steepest = step, at = y;
    }
    EXPECT_LT(steepest, 0.1f) << "a colour step of " << steepest << " at row " << at;
}

TEST_F(GamePlaySceneRender, TheSkylineKeepsItsHillsAndPinesThroughTheFog) {
    Frames(3);
    const Picture p = Draw();
    ASSERT_FALSE(p.rgba.empty());
    // The band above the horizon: the fog that hides the track's crest must leave the hills and pines
    // beyond it green, not wash them into the sky (fogged as near as the ground, about 11 % of the
    // band stays green; with the skyline's own fog, about a third).
    const float green = p.Share(0, 120, 360, 222, Grass);
    EXPECT_GT(green, 0.22f) << "green share of the skyline " << green;
}

TEST_F(GamePlaySceneRender, TheCountersShowACoinAndAGemBesideThem) {
    Frames(3);
    eng::Input::QueuePointerDown({360, 640});
    eng::Input::QueuePointerUp({360, 640});
    Frames(2); // the run starts and shows the HUD
    std::string error;
    platform::TextRenderer text;
    ASSERT_TRUE(text.Init(&error)) << error;
    platform::UiRenderer ui(text);
    ASSERT_TRUE(ui.Init(&error)) << error;
    ASSERT_TRUE(renderer_.Init(error)) << error;
    // The default window's size, where the icons must still read.
    constexpr int w = 540, h = 960;
    auto target = platform::RenderTarget::Create(w, h, error);
    ASSERT_TRUE(target) << error;
    target->Bind();
    renderer_.Render(w, h);
    ui.Draw({0, 0, static_cast<float>(w), static_cast<float>(h)});
    const Picture p{w, h, target->ReadPixels()};
    platform::RenderTarget::Unbind();
    ui.Release();
    text.ReleaseGl();

    const auto gold = [](const eng::Vec3& c) { return c.r > 0.75f && c.g > 0.45f && c.b < 0.35f && c.r > c.g; };
    // The gem is blue, as the gems on the track are.
    const auto gem = [](const eng::Vec3& c) { return c.b > 0.6f && c.b > c.r + 0.25f && c.b > c.g + 0.05f; };
    // Icons in the top corners, inside the counters' numbers (canvas 56 px from the sides, 60 from
    // the top; three quarters of that here).
    EXPECT_GT(p.Share(34, 37, 50, 53, gold), 0.8f) << "a coin beside the coin count";
    EXPECT_GT(p.Share(492, 39, 504, 51, gem), 0.8f) << "a gem beside the gem count";
    EXPECT_LT(p.Share(492, 39, 504, 51, gold), 0.05f) << "the gem is not a second coin";
}
