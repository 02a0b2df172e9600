// Every screen as a player of each language meets it at 540 x 960: the splash, the main menu and its
// panels, the consent screens, the run's HUD, pause, save-me and game-over screens, and the house
// ads. (A GL suite: its name holds "Render", which keeps the leak checker off, see CMakeLists.txt.)
// Each label on screen stays inside its box (shrunk or wrapped as the label allows) and, with a
// margin, inside the button, card or pill it is drawn on, and in
// Arabic, Hindi and Japanese no English is left on screen but names, numbers and the daily word's
// letter tiles (the word is an English word in every language).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/DailyWordPanel.h"
#include "content/scenes/SplashScene.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Clock.h"
#include "engine/services/Localization.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/Web.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsProvider.h"
#include "game/ads/HouseAdCreatives.h"
#include "game/ads/HouseAdsSdk.h"
#include "game/core/GameManager.h"
#include "game/ui/GameOverPopupScript.h"
#include "game/ui/GamePlayGUI.h"
#include "game/profile/_DailyChallengeManager.h"
#include "platform/sdl/OffscreenContext.h"
#include "platform/sdl/TextRenderer.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

using eng::Localization;

constexpr float kPpu = 540.0f / 720.0f; // canvas units to pixels in the default window

// What may stay in Latin letters in any language: the games' names, the languages' own names on
// their toggles, the signs for doubled coins and the pause button's bars.
const char* const kNames[] = {"MEADOW RUN", "Meadow Run", "MEADOW", "RUN", "Brindlemoor", "Quessaway",
                              "English",    "Deutsch",    "Français", "Español", "2X", "2x", "X2", "x2", "II"};

// The drawn shape a label sits on: its nearest ancestor with a visible image (a button, a card, a
// pill, or at worst a full-screen panel); none for a label straight on the canvas.
const eng::RectTransform* Backing(const eng::Text& t) {
    for (eng::Transform* p = t.gameObject().transform().parent(); p; p = p->parent()) {
        const eng::Image* image = p->gameObject().GetComponent<eng::Image>();
        if (image && image->color.w > 0.0f) return p->gameObject().GetComponent<eng::RectTransform>();
    }
    return nullptr;
}

bool HasLatinLetter(std::string text, const std::string& language) {
    if (language == "Japanese" && text == "OK") return false; // written so in Japan
    for (const char* name : kNames)
        for (size_t at; (at = text.find(name)) != std::string::npos;) text.erase(at, std::string(name).size());
    return std::any_of(text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

class ScreenTextsRender : public MenuTest {
protected:
    static std::vector<std::string> Languages() {
        return {"German", "English", "Russian", "French", "Chinese", "Japanese", "Hindi", "Spanish", "Arabic"};
    }
    static void SetUpTestSuite() {
        context_ = platform::OffscreenContext::Create(contextError_);
        if (!context_) return;
        context_->MakeCurrent();
        text_ = std::make_unique<platform::TextRenderer>();
        if (!text_->Init(&contextError_)) text_.reset();
    }
    static void TearDownTestSuite() {
        if (context_ && text_) {
            context_->MakeCurrent();
            text_->ReleaseGl();
        }
        text_.reset();
        context_.reset();
    }
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_TRUE(context_ && text_) << contextError_;
        context_->MakeCurrent();
    }
    void TearDown() override {
        eng::Web::SetReachable(true);
        MenuTest::TearDown();
    }

    /// The language a returning player chose: the scenes' LocalizationScript applies it.
    static void Choose(const std::string& language) {
        Localization::SetCurrentLanguage("English"); // as at a process start
        eng::Prefs::SetString("CurrentLang", language);
    }

    /// Every label on screen now: inside its box, and in a script of its own where one is asked for.
    static void Check(const std::string& language, const std::string& where) {
        const bool ownScript = language == "Arabic" || language == "Hindi" || language == "Japanese";
        int labels = 0;
        for (const eng::Text* t : eng::GameObject::FindObjectsOfType<eng::Text>()) {
            if (!t->gameObject().activeInHierarchy()) continue;
            // A button's caption that came out empty lost its phrase on the way (the sound button
            // has labels of its own instead).
            const std::string& owner = t->gameObject().transform().parent()->gameObject().name;
            EXPECT_FALSE(t->text.empty() && t->gameObject().name == "Caption" && owner != "Mute_Resume_Music")
                << language << ", " << where << ": the caption of " << owner << " is empty";
            if (t->text.empty()) continue;
            ++labels;
            const std::string what = language + ", " + where + ", " + t->gameObject().name + ": \"" + t->text + "\"";
            if (ownScript && t->gameObject().name != kDailyWordLetterName) {
                EXPECT_FALSE(HasLatinLetter(t->text, language)) << what << " is left in English";
            }
            const eng::Rect box = t->GetComponent<eng::RectTransform>()->CanvasRect();
            const float size =
                t->bestFit ? text_->FitSize(t->text, t->fontSize, t->minFontSize, box, t->wrap, kPpu) : t->fontSize;
            std::vector<platform::GlyphQuad> quads;
            text_->Layout(t->text, size, box, t->alignment, kPpu, quads, t->wrap);
            // A glyph's ink may start a hair before its pen position (Arabic's side bearings): within a
            // pixel and a half is inside.
            const float pad = platform::TextRenderer::kPadding / kPpu, slack = 2.0f;
            // Ink that touches the edge of its button reads as spilling: keep a margin inside the
            // shape (the rounded corners take about this much at mid-height too).
            const eng::RectTransform* backing = Backing(*t);
            const eng::Rect shape = backing ? backing->CanvasRect() : eng::Rect{0, 0, eng::Canvas::kWidth, eng::Canvas::kHeight};
            const float margin = 6.0f;
            float inkLeft = 1e9f, inkRight = -1e9f;
            for (const auto& q : quads) {
                inkLeft = std::min(inkLeft, q.x0 + pad);
                inkRight = std::max(inkRight, q.x1 - pad);
            }
            if (!quads.empty()) {
                const std::string on = backing ? backing->gameObject().name : std::string("the canvas");
                EXPECT_GE(inkLeft, shape.x + margin)
                    << what << " spills out of " << on << " on the left (ink from " << inkLeft * kPpu << " px, shape from "
                    << shape.x * kPpu << " px)";
                EXPECT_LE(inkRight, shape.x + shape.w - margin)
                    << what << " spills out of " << on << " on the right (ink to " << inkRight * kPpu << " px, shape to "
                    << (shape.x + shape.w) * kPpu << " px)";
            }
            for (const auto& q : quads) {
                EXPECT_GE(q.x0 + pad, box.x - slack) << what << " leaves its box on the left at " << size;
                EXPECT_LE(q.x1 - pad, box.x + box.w + slack) << what << " leaves its box on the right at " << size;
                if (t->wrap) {
                    EXPECT_GE(q.y0 + pad, box.y - slack) << what << " runs below its box at " << size;
                    EXPECT_LE(q.y1 - pad, box.y + box.h + slack) << what << " runs above its box at " << size;
                }
            }
        }
        EXPECT_GT(labels, 0) << language << ", " << where << ": nothing to read";
    }

    static void Key(eng::Key k) {
        eng::Input::QueueKeyDown(k);
        Frames(1);
    }

    static inline std::unique_ptr<platform::OffscreenContext> context_;
    static inline std::unique_ptr<platform::TextRenderer> text_;
    static inline std::string contextError_;
};

TEST_F(ScreenTextsRender, TheSplashAndTheMainMenuWithItsPanels) {
    for (const std::string& language : Languages()) {
        Choose(language);
        eng::SceneManager::LoadSceneNow(kSplashSceneName);
        Frames(1);
        Check(language, "splash");

        LoadMenu();
        Check(language, "main menu");
        Click("Settings");
        Check(language, "settings");
        Click("OnWithdrawButtonClicked");
        Check(language, "consent question");
        Click("OnSettingsNoClicked");
        Click("SettingsClose");
        Advance(0.6);
        Click("Missions");
        Check(language, "goals");
        Click("GoalsScreenBack");
        Click("Languages");
        Check(language, "languages panel");
        Click("LanguagesBack");
        Key(eng::Key::Back);
        Advance(1.0);
        Check(language, "exit panel");
        Click("ExitNo");
        Advance(0.6);
        // The store's notice, which only a purchase without the coins brings up.
        Click("Upgrades");
        Click("BuyMagnet");
        Check(language, "not enough coins");
        Advance(0.6);
        Click("UpgradeStoreBack");
        Click("Characters");
        Check(language, "characters");
        Click("Next"); // the character for sale: its price on the main button
        Check(language, "characters, a price");
        Click("CharacterSelectionBack");
        Click("Statistics");
        Check(language, "statistics");
        Click("StatisticsScreenBack");
    }
}

// The goals screen with the word still to collect, then with the word complete and the objectives
// and missions further on (longer amounts, other goals).
TEST_F(ScreenTextsRender, TheGoalsScreenWithTheWordAndWithTheCountdown) {
    int day = 1;
    for (const std::string& language : Languages()) {
        Choose(language);
        eng::Clock::SetDate({2026, 3, day++}); // a new day: the next word, none of it picked yet
        eng::Prefs::DeleteKey("Obj_CurrentIndex");
        LoadMenu();
        Click("DailyChallenge");
        ASSERT_TRUE(Shown("DailyWordRow")) << language;
        Check(language, "goals, the word");
        Click("GoalsScreenBack");

        for (int position = 0; position < 7; ++position) {
            eng::Prefs::SetInt("Obj_CurrentIndex", position);
            eng::Prefs::SetInt("Obj_Score", 2048000); // a long run of completions: a long amount
            _DailyChallengeManager& word = *_DailyChallengeManager::Instance;
            for (size_t i = 0; i < word.word.Alphabets.size(); ++i) word.UpdateIndexValue(static_cast<int>(i));
            LoadMenu();
            Click("Missions");
            ASSERT_TRUE(Shown("DailyWordTimerPanel")) << language;
            Check(language, "goals, objective " + std::to_string(position) + " and the countdown");
        }
    }
}

TEST_F(ScreenTextsRender, TheConsentPopupAndTheDialogWithItsBuiltInPolicy) {
    for (const std::string& language : Languages()) {
        Choose(language);
        eng::Prefs::DeleteKey("GDRPEnable"); // a new player: the age popup
        eng::Prefs::DeleteKey("ConsentValue");
        LoadMenu();
        ASSERT_TRUE(Shown("GDPRPopup")) << language;
        Check(language, "consent popup");

        eng::Prefs::SetInt("GDRPEnable", 1); // the age popup passed: the dialog, offline
        eng::Web::SetReachable(false);
        LoadMenu();
        ASSERT_TRUE(Shown("AcceptButton")) << language;
        Check(language, "consent dialog");
        eng::Web::SetReachable(true);
        eng::Prefs::SetInt("ConsentValue", 2);
    }
}

TEST_F(ScreenTextsRender, TheRunsHudPauseSaveMeAndGameOverScreens) {
    for (const std::string& language : Languages()) {
        Choose(language);
        LoadRun();
        Check(language, "before the first touch");
        Tap();
        Advance(0.3);
        Check(language, "HUD");
        Key(eng::Key::Pause);
        ASSERT_TRUE(Shown("GameResume")) << language;
        Check(language, "pause menu");
        Click("GameResume");
        GameManager::instance->GameIsOver();
        Frames(1);
        ASSERT_TRUE(Shown("SaveMe_Video")) << language;
        Check(language, "save me");
        Click("CancelBtn");
        Advance(1.1);
        ASSERT_TRUE(Shown("RestartButtonClicked")) << language;
        Check(language, "game over");
        const std::string stage = GameOverPopupScript::instance->scoreText->text;
        EXPECT_EQ(stage.substr(0, stage.find('\n')), Localization::Get("Score", language));
        if (language == "Arabic" || language == "Hindi" || language == "Japanese") {
            EXPECT_FALSE(HasLatinLetter(stage, language)) << language << ": the score on the stage";
        }
    }
}

TEST_F(ScreenTextsRender, TheHouseAdsBannerInterstitialAndRewardedVideo) {
    auto house = std::make_shared<HouseAdsSdk>();
    eng::AdsSdk::Use(house);
    if (AdsProvider* old = AdsProvider::instance.Get()) eng::GameObject::Destroy(&old->gameObject());
    eng::GameObject::Create("AdsProvider").AddComponent<AdsProvider>();
    HouseAdsSdk::BuildView();
    eng::RemoteConfig::Activate({{"AdDelay", 0.0}});
    AdsProvider::instance->InitializeAds();
    Advance(HouseAdsSdk::kLoadSeconds + 0.05);
    for (const std::string& language : Languages()) {
        // The ads stay up across scenes and languages: a change of language rewrites them where they are.
        Localization::SetCurrentLanguage(language);
        for (int creative = 0; creative < house_ads::kCreativeCount; ++creative) {
            AdsProvider::instance->ShowBanner1();
            Advance(HouseAdsSdk::kLoadSeconds + 0.05);
            ASSERT_TRUE(Shown("AdBanner")) << language;
            Check(language, "banner " + std::to_string(house->bannerCreative()));
            AdsProvider::instance->hideBanner();
            AdsProvider::instance->showVideoAd(0);
            Frames(1);
            ASSERT_TRUE(Shown("AdCountdown")) << language;
            Check(language, "rewarded video " + std::to_string(house->rewardedCreative()));
            Advance(HouseAdsSdk::kVideoSeconds + 0.1);
            std::string why;
            if (Shown("AdRewarded")) {
                Check(language, "rewarded video, reward earned");
                ASSERT_TRUE(house->CloseShowing(why)) << why;
            }
            house->LoadRewarded(""); // the next creative's video, as the next offer would load it
            Advance(HouseAdsSdk::kLoadSeconds + 0.05);
            AdsProvider::instance->ShowInterstitialAd();
            Frames(1);
            ASSERT_TRUE(Shown("AdInterstitial")) << language;
            Check(language, "interstitial " + std::to_string(house->interstitialCreative()));
            Advance(HouseAdsSdk::kCloseAfterSeconds + 0.1);
            ASSERT_TRUE(house->CloseShowing(why)) << why;
            Advance(HouseAdsSdk::kLoadSeconds + 0.05);
        }
    }
}

} // namespace
