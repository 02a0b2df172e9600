// The upgrade store, character and statistics screens drawn as a player sees them at 540 x 960 in
// each of the nine languages: every text stays inside its box, and pictures for a person to look at.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "engine/object/SceneManager.h"
#include "engine/services/Localization.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameStatics.h"
#include "game/ui/LocalizedText.h"
#include "platform/sdl/RenderTarget.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/UiRenderer.h"
#include "tests/render/GlFixture.h"

namespace {

using eng::Localization;

// Works out to 0.75, so a 40-unit font is rasterised at 30 pixels. Fitting, layout and the padding
// allowance must share this one value or the measured edges stop matching each other.
constexpr float kPpu = 540.0f / 720.0f; // canvas units to pixels in the default window

class MenuScreensRender : public UiGlTest {
protected:
    void SetUp() override {
        UiGlTest::SetUp();
        ResetGameStatics();
        RegisterScenes();
        eng::Prefs::SetInt("GDRPEnable", 1);
        eng::Prefs::SetInt("ConsentValue", 2);
        EnsurePhraseTable();
    }
    // The language outlives a test, so it is put back here; otherwise the next test would start in
    // the last language of the loop.
    void TearDown() override {
        Localization::SetCurrentLanguage(Localization::kSourceLanguage);
        GlTest::TearDown();
        ResetGameStatics();
    }
    // A failed ASSERT leaves only this function, so the caller's loop goes on to the next screen
    // without a picture.
    static void Save(const std::string& path) {
        std::string error;
        auto target = platform::RenderTarget::Create(540, 960, error);
        ASSERT_TRUE(target) << error;
        target->Bind();
        glClearColor(0.45f, 0.70f, 0.40f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ui_->Draw({0, 0, 540, 960});
        EXPECT_TRUE(target->SavePng(path, error)) << error;
        platform::RenderTarget::Unbind();
    }
    /// Every active text under `screen` whose ink leaves its box, as "name: text".
    static std::vector<std::string> Overflowing(eng::GameObject& screen) {
        std::vector<eng::Text*> texts;
        screen.GetComponentsInChildren(texts);
        std::vector<std::string> out;
        for (const eng::Text* t : texts) {
            if (t->text.empty() || !t->gameObject().activeInHierarchy()) continue;
            const auto* rt = t->GetComponent<eng::RectTransform>();
            eng::Vec2 scale{1.0f};
            // The smaller axis scale sizes the glyphs: a font of 40 under a scale of 0.5 x 0.8 is
            // laid out at 20. The best-fit minimum shrinks by the same factor.
            const eng::Rect box = rt->CanvasRect(scale);
            const float s = std::min(scale.x, scale.y);
            float size = t->fontSize * s;
            if (t->bestFit) size = text_->FitSize(t->text, size, t->minFontSize * s, box, t->wrap, kPpu);
            std::vector<platform::GlyphQuad> quads;
            text_->Layout(t->text, size, box, t->alignment, kPpu, quads, t->wrap);
            // Quads include the atlas padding, which is in pixels, so it is divided into canvas
            // units and taken off both sides to get the ink's edges. For a box from 100 to 300,
            // ink may reach from 99 to 301.
            const float pad = platform::TextRenderer::kPadding / kPpu;
            for (const auto& q : quads) {
                if (q.x0 + pad >= box.x - 1.0f && q.x1 - pad <= box.x + box.w + 1.0f) continue;
                out.push_back(t->gameObject().name + ": " + t->text);
                // One glyph outside is enough: each text is reported once.
                break;
            }
        }
        return out;
    }

};

TEST_F(MenuScreensRender, EveryTextOfTheThreeScreensStaysInItsBoxInEveryLanguage) {
    eng::Prefs::SetInt("TotalCoins", 123456); // a long balance and long prices
    eng::SceneManager::LoadSceneNow("Main Menu");
    Frames(1);
    const char* screens[] = {"UpgradeStore", "CharacterSelection", "StatisticsScreen"};
    for (const std::string& language : Localization::Languages()) {
        Localization::SetCurrentLanguage(language);
        for (const char* name : screens) {
            eng::GameObject* screen = nullptr;
            // Screens are switched off at the end of each pass, so the search has to include
            // inactive objects.
            for (eng::RectTransform* rt : eng::GameObject::FindObjectsOfType<eng::RectTransform>(true))
                if (rt->gameObject().name == name) screen = &rt->gameObject();
            ASSERT_TRUE(screen) << name;
            screen->SetActive(true);
            Frames(2); // start steps, then the labels follow the language
            // The second call, in the message, runs only when the check fails.
            EXPECT_TRUE(Overflowing(*screen).empty())
                << language << ", " << name << ": " << ::testing::PrintToString(Overflowing(*screen));
            if (language == "Arabic" || language == "Hindi" || language == "Japanese" || language == "Russian")
                Save("/tmp/meadow_" + std::string(name) + "_" + language + ".png");
            // Save draws the whole UI, not one screen, so a screen left active would show up in
            // the next picture.
            screen->SetActive(false);
        }
    }
}

} // namespace
