// The consent screens drawn offscreen, and the word wrapping their texts rely on: a wrapped text
// keeps inside its box's width, a text taller than its box is read from the top and stays inside.
// The pictures are written to /tmp for a look (meadow_consent_popup.png, meadow_consent_dialog.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <epoxy/gl.h>

#include "content/scenes/ConsentScreens.h"
#include "engine/services/Web.h"
#include "engine/ui/ScrollView.h"
#include "game/ads/Consent.h"
#include "game/core/GameStatics.h"
#include "game/ui/LocalizedText.h"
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
    // A word or an address wider than the box is cut inside to fit, losing no glyph.
    const std::string word = "a " + std::string(80, 'W') + " b";
    const std::string address =
        "Read it at https://meadowrun.example/privacy/the-whole-policy-for-every-player/latest-version?lang=en "
        "or write to privacy-questions-for-meadow-run@meadowrun.example";
    for (const std::string& text : {word, address}) {
        std::set<int> cutLines;
        const auto cut = Lay(text, 28, box, true, &cutLines);
        EXPECT_EQ(cut.size(), Lay(text, 28, box, false).size()) << text;
        EXPECT_GE(cutLines.size(), 3u) << text;
        for (const auto& q : cut) EXPECT_LE(q.x1, box.x + box.w + kSlack) << text;
    }
}

// A policy of several kilobytes keeps its size and is read to its last line by scrolling; what is
// drawn stays inside the box at every offset.
TEST_F(ConsentScreensRender, ALongPolicyKeepsItsSizeAndScrollsToItsLastLine) {
    const eng::Rect box{85, 400, 550, 560};
    std::string longText;
    while (longText.size() < 4700) longText += kPolicy + " ";
    longText += "THE-END";
    // At the reference size and in the default 540 x 960 window (0.75 pixels a unit).
    for (const float ppu : {1.0f, 0.75f}) {
        SCOPED_TRACE(ppu);
        const auto lay = [&](const std::string& text, eng::Rect in, float offset, bool scrolled,
                             std::vector<platform::GlyphQuad>& out) {
            if (scrolled) return text_->LayoutScrolled(text, 28, in, eng::TextAlign::Left, ppu, offset, out);
            return text_->Layout(text, 28, in, eng::TextAlign::Left, ppu, out, true);
        };
        std::vector<platform::GlyphQuad> top, end, everything, theEnd;
        const float fullHeight = lay(longText, box, 0.0f, true, top);
        // Laid out in a box tall enough for all of it, at the same size and width: the same lines.
        lay(longText, {box.x, 0, box.w, 100000}, 0.0f, false, everything);
        EXPECT_GT(fullHeight, box.h * 3) << "the sample does not need scrolling";
        ASSERT_FALSE(top.empty());
        EXPECT_LT(top.size(), everything.size());
        lay(longText, box, fullHeight - box.h, true, end);
        ASSERT_FALSE(end.empty());
        // The last glyphs drawn at the end are the text's last glyphs, just above the box's bottom:
        // "THE-END", seven glyphs at the end of the last line.
        const auto& lastDrawn = end.back();
        const auto& lastGlyph = everything.back();
        EXPECT_NEAR(lastDrawn.x1, lastGlyph.x1, 0.01f);
        EXPECT_GT(lastDrawn.y0, box.y - kSlack);
        EXPECT_LT(lastDrawn.y0, box.y + 50.0f);
        lay("THE-END", box, 0.0f, false, theEnd);
        ASSERT_EQ(theEnd.size(), 7u);
        EXPECT_NEAR(lastGlyph.x1 - everything[everything.size() - 7].x0, theEnd.back().x1 - theEnd.front().x0, 0.5f)
            << "the text was cut before its end";
    }

    // In the dialog: the text stays at its font size, the view learns its height, a drag scrolls.
    eng::GameObject& canvas = Canvas();
    ConsentDialogRefs dialog = BuildConsentDialog(canvas.transform());
    Frames(2);
    eng::Text& policy = *dialog.consent->mText;
    auto* view = policy.GetComponent<eng::ScrollView>();
    ASSERT_TRUE(view) << "the policy cannot scroll";
    if (auto* l = policy.GetComponent<LocalizedText>()) l->Set("");
    policy.text = longText;
    Frames(1);
    const Picture first = Draw("/tmp/meadow_consent_long_top.png");
    const eng::Rect shown = policy.GetComponent<eng::RectTransform>()->CanvasRect();
    EXPECT_GT(view->contentHeight(), shown.h * 3);
    EXPECT_FLOAT_EQ(view->maxOffset(), view->contentHeight() - shown.h);
    view->SetOffset(view->maxOffset());
    const Picture last = Draw("/tmp/meadow_consent_long_end.png");
    const int rowTop = 1280 - static_cast<int>(shown.y + shown.h), rowBottom = 1280 - static_cast<int>(shown.y);
    auto ink = [](const eng::Vec3& c) { return Luma(c) < 0.45f; };
    EXPECT_GT(last.Share(static_cast<int>(shown.x), rowTop, static_cast<int>(shown.x + shown.w), rowBottom, ink), 0.02f);
    EXPECT_NE(first.rgba, last.rgba) << "scrolled to the end, the box shows the same";
    // Nothing of the text spills over the box: the card just above and below it has no ink.
    const eng::Rect card = dialog.consent->mText->transform().parent()->gameObject().GetComponent<eng::RectTransform>()->CanvasRect();
    for (const Picture* p : {&first, &last}) {
        EXPECT_EQ(p->Share(static_cast<int>(shown.x), 1280 - static_cast<int>(card.y + card.h) + 2, static_cast<int>(shown.x + shown.w),
                           rowTop - 2, ink),
                  0.0f);
        EXPECT_EQ(p->Share(static_cast<int>(shown.x), rowBottom + 2, static_cast<int>(shown.x + shown.w),
                           1280 - static_cast<int>(card.y) - 2, ink),
                  0.0f);
    }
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
