// The 3D pass at a render scale: at 1 the very picture drawn straight into the view, below 1 the
// same UI pixels over a 3D drawn smaller; a frame that would draw what the last drew reuses it.
#include <gtest/gtest.h>
#include <epoxy/gl.h>

#include "content/scenes/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/object/SceneManager.h"
#include "engine/render/Render.h"
#include "engine/time/Time.h"
#include "game/core/GameStatics.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/ScenePass.h"
#include "tests/render/GlFixture.h"
#include "tests/render/SceneFixture.h"

namespace {

constexpr int kW = 360, kH = 640;
// An opaque panel over the top of the view, with a label on it: UI pixels that no 3D shows through.
constexpr eng::Rect kPanel{0, 1000, 720, 280}; // canvas pixels, origin bottom left
constexpr int kPanelRows = 120;                // its top rows in a 360 x 640 picture (280 / 2 = 140)

class ScenePassRender : public UiGlTest {
protected:
    void SetUp() override {
        UiGlTest::SetUp();
        LoadSceneToDraw("Game Play");
        std::string error;
        ASSERT_TRUE(renderer_.Init(error)) << error;
        target_ = platform::RenderTarget::Create(kW, kH, error);
        ASSERT_TRUE(target_) << error;
        eng::Input::QueuePointerDown({360, 640});
        eng::Input::QueuePointerUp({360, 640});
        Frames(30);
    }
    void TearDown() override {
        pass_.Release();
        target_.reset();
        renderer_.Shutdown();
        UiGlTest::TearDown();
        ResetGameStatics();
    }
    static void AddPanel() {
        eng::Transform& canvas = ScreenCanvas().transform();
        eng::Image& panel = ui::Shape(canvas, "TestPanel", {0.0f, 0.0f},
                                      {kPanel.x + kPanel.w / 2, kPanel.y + kPanel.h / 2}, {kPanel.w, kPanel.h}, "",
                                      {0.2f, 0.3f, 0.6f, 1.0f});
        ui::Label(panel.transform(), "TestLabel", "MEADOW 1234", {0.5f, 0.5f}, {0, 0}, 64, {1, 1, 1, 1});
    }
    static Picture Clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return {};
    }
    // The window's way before render scales: the 3D straight into the view, the UI over it.
    Picture Straight() {
        target_->Bind();
        Clear();
        renderer_.Render(kW, kH);
        ui_->Draw({0, 0, kW, kH});
        return {kW, kH, target_->ReadPixels()};
    }
    Picture Scaled(float scale) {
        target_->Bind();
        Clear();
        pass_.SetScale(scale);
        const eng::Rect view{0, 0, kW, kH};
        ui_->Prepare(view);
        stats_ = pass_.Draw(renderer_, view, target_->framebuffer(), ui_->coversView());
        ui_->Draw(view);
        return {kW, kH, target_->ReadPixels()};
    }
    static std::vector<uint8_t> Rows(const Picture& p, int from, int to) {
        return {p.rgba.begin() + from * p.width * 4, p.rgba.begin() + to * p.width * 4};
    }

    platform::GlRenderer renderer_;
    platform::ScenePass pass_;
    std::unique_ptr<platform::RenderTarget> target_;
    platform::RenderStats stats_;
};

} // namespace

TEST_F(ScenePassRender, AtScaleOneThePictureIsByteForByteTheStraightOne) {
    AddPanel();
    const Picture straight = Straight();
    const Picture scaled = Scaled(1.0f);
    EXPECT_EQ(pass_.targetWidth(), kW);
    EXPECT_EQ(pass_.targetHeight(), kH);
    EXPECT_FALSE(stats_.reused) << "the pass's target held no picture yet";
    EXPECT_GT(stats_.instances, 100);
    EXPECT_TRUE(straight.rgba == scaled.rgba);
}

TEST_F(ScenePassRender, BelowOneTheUiIsUntouchedAndOnlyThe3dIsDrawnSmaller) {
    AddPanel();
    const Picture full = Scaled(1.0f);
    for (const float scale : {0.75f, 0.5f}) {
        SCOPED_TRACE(scale);
        const Picture small = Scaled(scale);
        EXPECT_EQ(pass_.targetWidth(), static_cast<int>(kW * scale));
        EXPECT_EQ(pass_.targetHeight(), static_cast<int>(kH * scale));
        EXPECT_TRUE(Rows(small, 0, kPanelRows) == Rows(full, 0, kPanelRows)) << "the opaque UI's pixels";
        // The meadow below is the same picture, softer: close in colour everywhere, not the same bytes.
        EXPECT_FALSE(Rows(small, 200, kH) == Rows(full, 200, kH));
        for (const auto& [y0, y1] : {std::pair{200, 330}, {330, 460}, {460, 640}})
            EXPECT_LT(Distance(small.Mean(0, y0, kW, y1), full.Mean(0, y0, kW, y1)), 0.02f) << y0;
        int far = 0;
        for (int y = 200; y < kH; ++y)
            for (int x = 0; x < kW; ++x) far += Distance(small.At(x, y), full.At(x, y)) > 0.35f ? 1 : 0;
        EXPECT_LT(far, kW * (kH - 200) / 50) << "pixels far from the full-size picture";
    }
}

TEST_F(ScenePassRender, AFrozenFrameReusesThePictureAndAnythingThatChangesDrawsAgain) {
    Scaled(0.75f);
    EXPECT_FALSE(stats_.reused);
    Frames(1);
    Scaled(0.75f);
    EXPECT_FALSE(stats_.reused) << "the run moves";
    // The run frozen, as under the pause and save-me panels: frames go on, nothing in 3D moves.
    eng::Time::SetTimeScale(0.0f);
    Frames(5);
    const Picture frozen = Scaled(0.75f);
    EXPECT_TRUE(stats_.reused);
    EXPECT_EQ(stats_.instances, 0);
    const Picture again = Scaled(0.75f);
    EXPECT_TRUE(stats_.reused);
    EXPECT_TRUE(again.rgba == frozen.rgba);

    // What draws again: the camera moved; one material's colour; another scale; a draw elsewhere.
    eng::Transform& camera = eng::Camera::main()->gameObject().transform();
    camera.SetLocalPosition(camera.localPosition() + eng::Vec3(0.5f, 0, 0));
    const Picture moved = Scaled(0.75f);
    EXPECT_FALSE(stats_.reused);
    EXPECT_FALSE(moved.rgba == frozen.rgba);
    Scaled(0.75f);
    EXPECT_TRUE(stats_.reused);
    eng::Material* material = nullptr;
    eng::SceneManager::ForEachObject([&](eng::GameObject& g) {
        if (auto* r = g.GetComponent<eng::MeshRenderer>(); r && !material && r->sharedMaterial && g.activeInHierarchy())
            material = r->sharedMaterial.get();
    });
    ASSERT_NE(material, nullptr);
    material->color.r = 1.0f - material->color.r;
    Scaled(0.75f);
    EXPECT_FALSE(stats_.reused);
    Scaled(0.5f);
    EXPECT_FALSE(stats_.reused);
    Straight();
    Scaled(0.5f);
    EXPECT_FALSE(stats_.reused) << "the renderer drew another framebuffer in between";
    eng::Time::SetTimeScale(1.0f);
    Frames(1);
    Scaled(0.5f);
    EXPECT_FALSE(stats_.reused) << "the run moves again";
}

TEST_F(ScenePassRender, AnOpaqueFullScreenLayerHidesThe3dAndItIsNotDrawn) {
    Scaled(1.0f);
    eng::GameObject& cover = ScreenCanvas();
    cover.AddComponent<eng::Image>().color = {0.02f, 0.02f, 0.05f, 1.0f};
    const Picture covered = Scaled(1.0f);
    EXPECT_TRUE(ui_->coversView());
    EXPECT_TRUE(stats_.reused);
    EXPECT_EQ(stats_.instances, 0);
    EXPECT_LT(Distance(covered.Mean(0, 0, kW, kH), eng::Vec3(0.02f, 0.02f, 0.05f)), 0.01f);
    // Not quite opaque: the 3D shows through. The target still holds the frame's picture, and a
    // frame later the moving run is drawn again.
    cover.GetComponent<eng::Image>()->color.a = 0.9f;
    const Picture through = Scaled(1.0f);
    EXPECT_FALSE(ui_->coversView());
    EXPECT_GT(Distance(through.Mean(0, 0, kW, kH), covered.Mean(0, 0, kW, kH)), 0.03f);
    Frames(1);
    Scaled(1.0f);
    EXPECT_GT(stats_.instances, 100);
}
