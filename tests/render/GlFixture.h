// Fixture for tests that need OpenGL: one offscreen GL 3.3 context for the whole suite and a clean
// engine around every test. Without a context the test fails with the reason: CI has Mesa's software
// renderer, so a missing context is a broken set-up, not a reason to skip.
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Math.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/Widgets.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/OffscreenContext.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiRenderer.h"
#include "tests/EngineFixture.h"

class GlTest : public EngineTest {
protected:
    static void SetUpTestSuite() {
        if (!context_) context_ = platform::OffscreenContext::Create(contextError_);
    }
    static void TearDownTestSuite() { context_.reset(); }
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(context_) << contextError_;
        context_->MakeCurrent();
    }

    static inline std::unique_ptr<platform::OffscreenContext> context_;
    static inline std::string contextError_;
};

/// GlTest with the windowed game's text and UI renderers, made once for the suite. A suite that
/// cannot make them fails every test with the reason.
class UiGlTest : public GlTest {
protected:
    static void SetUpTestSuite() {
        GlTest::SetUpTestSuite();
        if (!context_) return;
        context_->MakeCurrent();
        text_ = new platform::TextRenderer();
        ui_ = new platform::UiRenderer(*text_);
        std::string error;
        if (!text_->Init(&error) || !ui_->Init(&error)) setupError_ = error;
    }
    static void TearDownTestSuite() {
        if (context_) {
            context_->MakeCurrent();
            if (ui_) ui_->Release();
            if (text_) text_->ReleaseGl();
        }
        delete ui_;
        delete text_;
        ui_ = nullptr;
        text_ = nullptr;
        GlTest::TearDownTestSuite();
    }
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(setupError_.empty()) << setupError_;
    }

    static inline platform::TextRenderer* text_ = nullptr;
    static inline platform::UiRenderer* ui_ = nullptr;
    static inline std::string setupError_;
};

/// Pixels read back from a render target, with colour helpers in 0..1.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    eng::Vec3 At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return eng::Vec3(p[0], p[1], p[2]) / 255.0f;
    }
    /// Mean colour of the rectangle [x0, x1) x [y0, y1).
    eng::Vec3 Mean(int x0, int y0, int x1, int y1) const {
        eng::Vec3 sum(0.0f);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) sum += At(x, y);
        return sum / static_cast<float>((x1 - x0) * (y1 - y0));
    }
    /// Share of the rectangle's pixels for which `pred` holds.
    template <class P> float Share(int x0, int y0, int x1, int y1, P pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
        return static_cast<float>(n) / static_cast<float>((x1 - x0) * (y1 - y0));
    }
};

/// The loaded scenes drawn by `renderer` (made ready on first use) into a fresh w x h target, with
/// `ui` over them when given; `stats` gets the 3D pass's figures. A failure fails the test and
/// gives an empty picture.
inline Picture DrawScene(platform::GlRenderer& renderer, int w, int h, platform::RenderStats& stats,
                         platform::UiRenderer* ui = nullptr) {
    std::string error;
    if (!renderer.ready()) {
        EXPECT_TRUE(renderer.Init(error)) << error;
    }
    auto target = platform::RenderTarget::Create(w, h, error);
    EXPECT_TRUE(target) << error;
    if (!target) return {};
    target->Bind();
    stats = renderer.Render(w, h);
    if (ui) ui->Draw({0, 0, static_cast<float>(w), static_cast<float>(h)});
    Picture p{w, h, target->ReadPixels()};
    platform::RenderTarget::Unbind();
    return p;
}

inline float Distance(const eng::Vec3& a, const eng::Vec3& b) { return glm::length(a - b); }
inline float Luma(const eng::Vec3& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

/// A canvas whose rect fills the view, for tests that lay out widgets on it.
inline eng::GameObject& ScreenCanvas() {
    eng::GameObject& g = eng::GameObject::Create("Canvas");
    g.AddComponent<eng::Canvas>();
    auto& rt = g.AddComponent<eng::RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    return g;
}
