// The consent screens drawn offscreen, and the word wrapping their texts rely on: a wrapped text
// keeps inside its box's width, a text taller than its box is read from the top and stays inside.
// The pictures are written to /tmp for a look (meadow_consent_popup.png, meadow_consent_dialog.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <epoxy/gl.h>

#include "content/scenes/ConsentScreens.h"
#include "engine/services/Web.h"
#include "game/ads/Consent.h"
#include "game/core/GameStatics.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiRenderer.h"
#include "tests/render/GlFixture.h"

namespace {

const std::string kPolicy =
    "We keep your age and your answer on this phone. Ads may use an advertising identifier to choose what they "
    "show; you can reset it in the phone's settings. We never sell what we keep, and you can change your answer "
    "from the game's settings at any time.";

class ConsentScreensRender : public UiGlTest {
protected:
    void SetUp() override {
        UiGlTest::SetUp();
        ResetGameStatics();
        eng::Web::SetReachable(false); // the dialog shows its own text at once
    }
    void TearDown() override {
        eng::Web::SetReachable(true);
        GlTest::TearDown();
        ResetGameStatics();
    }
    static eng::GameObject& Canvas() {
        eng::GameObject& g = eng::GameObject::Create("Canvas");
        g.AddComponent<eng::Canvas>();
        return g;
    }
    // The UI over a meadow-green clear colour, saved to `path`.
    static Picture Draw(const std::string& path) {
        std::string error;
        auto target = platform::RenderTarget::Create(720, 1280, error);
        EXPECT_TRUE(target) << error;
        if (!target) return {};
        target->Bind();
        glClearColor(0.45f, 0.75f, 0.40f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ui_->Draw({0, 0, 720, 1280});
        EXPECT_TRUE(target->SavePng(path, error)) << error;
        Picture p{720, 1280, target->ReadPixels()};
        platform::RenderTarget::Unbind();
        return p;
    }
    // Glyph quads of `text` laid out in `box`, with the distinct line positions they sit on.
    static std::vector<platform::GlyphQuad> Lay(const std::string& text, float size, eng::Rect box, bool wrap,
                                                std::set<int>* lines = nullptr) {
        std::vector<platform::GlyphQuad> quads;
        text_->Layout(text, size, box, eng::TextAlign::Left, 1.0f, quads, wrap);
        if (lines)
            for (const auto& q : quads) lines->insert(static_cast<int>(std::lround(q.y1 / (size * 0.5f))));
        return quads;
    }

};

// A glyph quad carries the atlas padding around its ink: allow that much past the box.
constexpr float kSlack = platform::TextRenderer::kPadding + 1.0f;

TEST_F(ConsentScreensRender, AWrappedTextKeepsInsideItsBoxWidth) {
    const eng::Rect box{85, 400, 550, 560};
    std::set<int> lines;
    const auto unwrapped = Lay(kPolicy, 28, box, false);
    const auto wrapped = Lay(kPolicy, 28, box, true, &lines);
    ASSERT_FALSE(unwrapped.empty());
    EXPECT_GT(unwrapped.back().x1, box.x + box.w * 3) << "the sample is not long enough to need wrapping";
    EXPECT_GE(lines.size(), 5u);
    EXPECT_EQ(wrapped.size(), unwrapped.size()) << "wrapping lost or added glyphs";
    for (const auto& q : wrapped) {
        EXPECT_GE(q.x0, box.x - kSlack);
        EXPECT_LE(q.x1, box.x + box.w + kSlack);
        EXPECT_GE(q.y0, box.y - kSlack);
        EXPECT_LE(q.y1, box.y + box.h + kSlack);
    }
    // Chinese has no spaces to break at: it breaks between its characters and keeps inside too.
    std::string chinese;
    for (int i = 0; i < 8; ++i) chinese += "我们只在这部手机上保存你的年龄。";
    std::set<int> chineseLines;
    for (const auto& q : Lay(chinese, 28, box, true, &chineseLines)) EXPECT_LE(q.x1, box.x + box.w + kSlack);
    EXPECT_GE(chineseLines.size(), 4u);
    // A word wider than the box stands on a line of its own rather than hanging the layout.
    std::set<int> wordLines;
    Lay("a " + std::string(80, 'W') + " b", 28, box, true, &wordLines);
    EXPECT_EQ(wordLines.size(), 3u);
}

TEST_F(ConsentScreensRender, ATextTallerThanItsBoxStartsAtTheTopAndStaysInside) {
    const eng::Rect box{85, 400, 550, 200};
    std::string longText;
    for (int i = 0; i < 6; ++i) longText += kPolicy + "\n";
    const auto quads = Lay(longText, 28, box, true);
    ASSERT_FALSE(quads.empty());
    float top = 0.0f;
    for (const auto& q : quads) {
        EXPECT_GE(q.y0, box.y - kSlack);
        EXPECT_LE(q.y1, box.y + box.h + kSlack);
        top = std::max(top, q.y1);
    }
    EXPECT_GT(top, box.y + box.h - 40.0f) << "the first line is not at the top of the box";
}

TEST_F(ConsentScreensRender, ThePopupAndTheDialogAreDrawnAsCardsOverADimmedMenu) {
    eng::GameObject& canvas = Canvas();
    GdprPopupRefs popup = BuildGdprPopup(canvas.transform());
    popup.GDPRPopup->SetActive(true);
    Frames(2);
    const Picture p = Draw("/tmp/meadow_consent_popup.png");
    ASSERT_FALSE(p.rgba.empty());
    // Rows count from the top. The backdrop darkens the green outside the card; the card is light.
    const eng::Vec3 outside = p.Mean(0, 0, 20, 60), card = p.Mean(50, 250, 80, 300);
    EXPECT_LT(Luma(outside), 0.35f);
    EXPECT_GT(Luma(card), 0.85f);
    // The accept button (650 below the card's top, which is 200 below the canvas top) is green.
    const eng::Rect accept = popup.AccetptButton->GetComponent<eng::RectTransform>()->CanvasRect();
    const int ay = 1280 - static_cast<int>(accept.y + accept.h * 0.5f);
    EXPECT_GT(p.Share(static_cast<int>(accept.x) + 10, ay - 40, static_cast<int>(accept.x) + 60, ay + 40,
                      [](const eng::Vec3& c) { return c.g > c.r + 0.25f && c.g > c.b + 0.25f; }),
              0.8f);
    // As the settings' review opens it, just after an accept: the mark, and the OK button below.
    popup.AccetptButton->SetActive(false);
    popup.AfterAccetpt->SetActive(true);
    popup.OkButton->SetActive(true);
    Draw("/tmp/meadow_consent_review.png");
    eng::Destroy(&canvas);
    Frames(1);

    eng::GameObject& canvas2 = Canvas();
    ConsentDialogRefs dialog = BuildConsentDialog(canvas2.transform());
    Frames(2);
    ASSERT_TRUE(dialog.AcceptButton->activeInHierarchy()) << "no network: the built-in text and the buttons at once";
    const Picture d = Draw("/tmp/meadow_consent_dialog.png");
    ASSERT_FALSE(d.rgba.empty());
    const eng::Rect box = dialog.consent->mText->GetComponent<eng::RectTransform>()->CanvasRect();
    // Ink (dark pixels) inside the policy box, none in its margins left and right of the text rect.
    const int top = 1280 - static_cast<int>(box.y + box.h), bottom = 1280 - static_cast<int>(box.y);
    auto ink = [](const eng::Vec3& c) { return Luma(c) < 0.45f; };
    EXPECT_GT(d.Share(static_cast<int>(box.x), top, static_cast<int>(box.x + box.w), bottom, ink), 0.02f);
    EXPECT_EQ(d.Share(static_cast<int>(box.x + box.w) + 8, top, static_cast<int>(box.x + box.w) + 20, bottom, ink), 0.0f);
    EXPECT_EQ(d.Share(static_cast<int>(box.x) - 20, top, static_cast<int>(box.x) - 8, bottom, ink), 0.0f);
}

} // namespace
