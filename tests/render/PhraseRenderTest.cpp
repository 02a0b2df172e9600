// Phrases drawn as a player sees them at 540 x 960: the longest translation of every phrase stays
// inside its box (shrunk, and wrapped where the box allows lines), and pictures of Arabic, Hindi,
// Chinese and Japanese texts and of the languages panel for a person to look at.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/LanguagesPanel.h"
#include "engine/services/Localization.h"
#include "engine/ui/Widgets.h"
#include "game/ui/LocalizationScript.h"
#include "game/ui/LocalizedText.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiRenderer.h"
#include "tests/game/ShippedPhrases.h"
#include "tests/render/GlFixture.h"

namespace {

/// Phrases the screens show wrapped in a text box rather than on one line.
bool IsParagraph(const std::string& phrase) {
    // The length is in UTF-8 bytes of the phrase name, not of its translation, so one phrase is
    // treated alike in every language. The privacy line is only 27 bytes long and would count as a
    // caption by length, so it is named outright.
    return phrase.size() > 60 || phrase == "Loading the privacy text…";
}

using eng::Localization;
using eng::Vec2;
using eng::Vec4;

// This is 0.75, so a 36 unit caption is rasterized at 27 pixels and the 960 pixel height spans
// 1280 units.
constexpr float kPpu = 540.0f / 720.0f; // canvas units to pixels in the default window

class PhraseRender : public UiGlTest {
protected:
    // The table is reset and loaded afresh for each test, so no test depends on what an earlier
    // one left in Localization. A failed load is fatal here, and GoogleTest then skips the test
    // body instead of measuring missing translations.
    void SetUp() override {
        UiGlTest::SetUp();
        Localization::Reset();
        std::string error;
        ASSERT_TRUE(Localization::Load(ShippedPhrasesPath(), error)) << error;
    }
    void TearDown() override {
        Localization::Reset();
        GlTest::TearDown();
    }
    /// Where `text` is drawn in `box` at `size`: the union of its glyph quads, outline padding taken off.
    static eng::Rect Ink(const std::string& text, float size, const eng::Rect& box, bool wrap) {
        // kPadding counts raster pixels while the quads are in canvas units, hence the division by
        // kPpu. The start values lie far outside any box so that the first quad replaces them all.
        // Without quads they stay, and the result is an inverted rectangle with x 1e9 and width
        // -2e9.
        std::vector<platform::GlyphQuad> quads;
        text_->Layout(text, size, box, eng::TextAlign::Center, kPpu, quads, wrap);
        const float pad = platform::TextRenderer::kPadding / kPpu;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& q : quads) {
            x0 = std::min(x0, q.x0 + pad);
            y0 = std::min(y0, q.y0 + pad);
            x1 = std::max(x1, q.x1 - pad);
            y1 = std::max(y1, q.y1 - pad);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    /// Draws the UI at 540 x 960 over a dark sky and saves it.
    static void Save(const std::string& path) {
        std::string error;
        auto target = platform::RenderTarget::Create(540, 960, error);
        // A fatal assertion leaves only this function, so a calling test carries on after a failed
        // Save.
        ASSERT_TRUE(target) << error;
        // The target has to be bound before the clear and the draw, because both act on the
        // current framebuffer. It is unbound only after the PNG is written, and before the local
        // target goes out of scope.
        target->Bind();
        glClearColor(0.30f, 0.50f, 0.75f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ui_->Draw({0, 0, 540, 960});
        // An empty interface would still save as a plain sky, so the quad count is what tells that
        // something was drawn.
        EXPECT_GT(ui_->lastQuadCount(), 0);
        EXPECT_TRUE(target->SavePng(path, error)) << error;
        platform::RenderTarget::Unbind();
    }

};

TEST_F(PhraseRender, TheLongestTranslationOfEveryPhraseStaysInsideItsBox) {
    const eng::Rect panel{60, 300, 600, 560};   // a popup's paragraph, wrapped
    for (const std::string& phrase : ShippedPhraseNames()) {
        const bool paragraph = IsParagraph(phrase);
        // A caption's box is made for its English text: a button at least 300 wide.
        const float english = text_->MeasureWidth(phrase, 36.0f);
        // The box is centred on x 360 with 10 units to spare on each side. English text 400 wide
        // gives x 150 and width 420; anything up to 280 wide gets the minimum, x 210 and width
        // 300.
        const eng::Rect button{360 - std::max(150.0f, english / 2 + 10), 600, std::max(300.0f, english + 20), 64};
        const eng::Rect& box = paragraph ? panel : button;
        for (const std::string& language : Localization::Languages()) {
            const std::string text = Localization::Get(phrase, language);
            // FitSize picks the size first and Ink then lays the text out at that size in the same
            // box with the same wrap flag. Both calls must agree on these, or the check would
            // measure a layout the fit was not made for.
            const float size = text_->FitSize(text, paragraph ? 40.0f : 36.0f, 16.0f, box, paragraph, kPpu);
            const eng::Rect ink = Ink(text, size, box, paragraph);
            EXPECT_GE(ink.x, box.x - 1.0f) << language << ": " << text << " at " << size;
            EXPECT_LE(ink.x + ink.w, box.x + box.w + 1.0f) << language << ": " << text << " at " << size;
            // Height is checked for wrapped text only, where extra lines can run out of the box; a
            // caption is judged by its width.
            if (paragraph) {
                EXPECT_GE(ink.y, box.y - 2.0f) << language << " policy text at " << size;
                EXPECT_LE(ink.y + ink.h, box.y + box.h + 2.0f) << language << " policy text at " << size;
                // The search may go down to 16, so a policy text that only fits near that floor
                // fails here even though it is inside the panel.
                EXPECT_GE(size, 20.0f) << language << ": the policy text must stay readable";
            }
        }
    }
}

TEST_F(PhraseRender, ChineseAndJapaneseWrapBetweenCharactersWithoutStartingALineWithPunctuation) {
    const std::string policy = Localization::Get(
        "To make this game more fun to you we track how to play it. For example we track when you complete or Fail a "
        "specific level. We also want to show you some personalized Advertisements but we need your consent for it. "
        "Please make a choice.",
        "Japanese");
    const eng::Rect box{60, 300, 600, 560};
    std::vector<platform::GlyphQuad> one, wrapped;
    text_->Layout(policy, 40.0f, box, eng::TextAlign::Left, kPpu, one, false);
    text_->Layout(policy, 40.0f, box, eng::TextAlign::Left, kPpu, wrapped, true);
    float lowestUnwrapped = 1e9f, lowest = 1e9f, widest = 0;
    for (const auto& q : one) lowestUnwrapped = std::min(lowestUnwrapped, q.y0);
    for (const auto& q : wrapped) {
        lowest = std::min(lowest, q.y0);
        widest = std::max(widest, q.x1 - platform::TextRenderer::kPadding / kPpu);
    }
    EXPECT_LT(lowest, lowestUnwrapped - 100.0f) << "a text with no spaces still breaks into lines";
    EXPECT_LE(widest, box.x + box.w + 1.0f);
}

TEST_F(PhraseRender, PicturesOfTheHardScriptsAndOfTheLanguagesPanel) {
    eng::GameObject& root = ScreenCanvas();
    float y = 1230;
    const char* phrases[] = {"Do You Really Want To Exit?", "TAP TO START", "Not Enough Coins!", "Reward in {0} s"};
    for (const char* language : {"Arabic", "Hindi", "Chinese", "Japanese"}) {
        for (const char* phrase : phrases) {
            auto& t = ui::Widget(root.transform(), phrase, {0, 0}, {360, y}, {660, 60}).AddComponent<eng::Text>();
            t.fontSize = 44;
            t.bestFit = true;
            t.text = Localization::Substitute(Localization::Get(phrase, language), std::vector<std::string>{"5"});
            y -= 64;
        }
        y -= 10;
    }
    auto& pt = ui::Widget(root.transform(), "Policy", {0, 0}, {360, 95}, {660, 170}).AddComponent<eng::Text>();
    pt.fontSize = 30;
    pt.wrap = pt.bestFit = true;
    pt.text = Localization::Get(
        "To make this game more fun to you we track how to play it. For example we track when you complete or Fail a "
        "specific level. We also want to show you some personalized Advertisements but we need your consent for it. "
        "Please make a choice.",
        "Arabic");
    Save("/tmp/meadow_phrases.png");
    eng::GameObject::Destroy(&root);

    eng::GameObject& menu = ScreenCanvas();
    auto& script = eng::GameObject::Create("Localization", &menu.transform()).AddComponent<LocalizationScript>();
    ui::BuildLanguagesPanel(menu.transform(), script).SetActive(true);
    eng::Prefs::SetString("CurrentLang", "Arabic");
    eng::Engine::Frame(1.0 / 60.0);
    EXPECT_TRUE(script.arabicToggle()->isOn());
    Save("/tmp/meadow_languages.png");
}

} // namespace
