// The player's language: chosen on the languages panel's toggles, kept under "CurrentLang",
// re-applied at every start, and written into the menu's and the run's labels.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scenes/LanguagesPanel.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Localization.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameStatics.h"
#include "game/ui/GamePlayLocaltext.h"
#include "game/ui/Languages.h"
#include "game/ui/LocalizationScript.h"
#include "game/ui/LocalizedText.h"
#include "tests/EngineFixture.h"

namespace {

using eng::GameObject;
using eng::Localization;
using eng::Prefs;

// On() looks these names up as exact strings and passes over one that has no widget, so a renamed
// toggle drops out of its result without an error.
constexpr const char* kNames[] = {"germmanToggle", "englishToggle", "russianToggle", "frenchToggle", "chineseToggle",
                                  "japaneseToggle", "hindiToggle", "spanishToggle", "arabicToggle"};

class LocalizationScriptTest : public EngineTest {
protected:
    // The base fixture comes first, then the game's statics, then the phrase table. If the table
    // did not load, the assertion ends the setup here instead of letting each translation check
    // fail on its own.
    void SetUp() override {
        EngineTest::SetUp();
        ResetGameStatics();
        // Click() just queues pointer events; this hook hands them to the widgets while a frame
        // runs.
        eng::Engine::SetInputHook([] { eng::UIRouter::RoutePointer(); });
        EnsurePhraseTable();
        ASSERT_TRUE(Localization::Loaded());
    }
    // Resetting on both sides of a test keeps out what another suite left behind and passes
    // nothing on to the next one.
    void TearDown() override {
        EngineTest::TearDown();
        ResetGameStatics();
    }

    /// A menu: a canvas, the languages panel shown (offering `languages`), and the nineteen menu labels.
    LocalizationScript& BuildMenu(std::span<const Language> languages = kLanguages) {
        GameObject& root = GameObject::Create("Menu");
        root.AddComponent<eng::Canvas>();
        auto& full = root.AddComponent<eng::RectTransform>();
        full.anchorMin = {0, 0};
        full.anchorMax = {1, 1};
        full.sizeDelta = {0, 0};
        // The menu's own button under the whole panel, as the main menu's would be.
        auto& under = GameObject::Create("Beneath", &root.transform());
        under.AddComponent<eng::RectTransform>().sizeDelta = {720, 1280};
        under.AddComponent<eng::Button>().AddListener([this] { ++beneathClicks_; });
        auto& script = GameObject::Create("Localization", &root.transform()).AddComponent<LocalizationScript>();
        script.UseLanguages(languages);
        ui::BuildLanguagesPanel(root.transform(), script).SetActive(true);
        for (eng::Ref<eng::Text>* f : MenuFields(script)) *f = &GameObject::Create("Label", &root.transform()).AddComponent<eng::Text>();
        menu_ = &root;
        return script;
    }
    void DropMenu() {
        GameObject::Destroy(menu_);
        Frames(1);
    }
    static std::vector<eng::Ref<eng::Text>*> MenuFields(LocalizationScript& s) {
        return {&s.dailyChallenge1Text, &s.storeText,        &s.notEnoughCoinsText,   &s.exitMenuText,
                &s.exitStatementText,   &s.yesText,          &s.noText,               &s.dailyChallenge2Text,
                &s.statement1Text,      &s.statement2Text,   &s.lifeTimeStatsText,    &s.bestDistanceStatsText,
                &s.totalCoinsText,      &s.totalGamesText,   &s.totalDistanceText,    &s.highestScoreText,
                &s.bestDistanceText,    &s.highestCoinsText, &s.languagesText};
    }
    /// The names of the toggles that are on.
    static std::vector<std::string> On() {
        std::vector<std::string> on;
        for (const char* n : kNames)
            if (GameObject* g = eng::UIRouter::FindWidget(n); g && g->GetComponent<eng::Toggle>()->isOn()) on.push_back(n);
        return on;
    }
    /// What `click NAME` does in a script: a tap on the widget's centre.
    static void Click(const char* name) {
        GameObject* g = eng::UIRouter::FindWidget(name);
        ASSERT_NE(g, nullptr) << name;
        const eng::Vec2 c = g->GetComponent<eng::RectTransform>()->CanvasRect().center();
        eng::Input::QueuePointerDown(c);
        Frames(1);
        eng::Input::QueuePointerUp(c);
        Frames(1);
    }
    GameObject* menu_ = nullptr;
    int beneathClicks_ = 0;
};

TEST_F(LocalizationScriptTest, FirstLaunchStoresEnglishAndShowsIt) {
    LocalizationScript& s = BuildMenu();
    // The field holds the key under which the choice is stored, not a language.
    EXPECT_EQ(s.currentLang, "CurrentLang");
    // Building the menu stores nothing; the start step in the next frame does.
    EXPECT_FALSE(Prefs::HasKey("CurrentLang"));
    Frames(1);
    EXPECT_EQ(Prefs::GetString("CurrentLang"), "English");
    EXPECT_EQ(On(), std::vector<std::string>{"englishToggle"});
    EXPECT_EQ(s.exitStatementText->text, "Do You Really Want To Exit?");
    EXPECT_EQ(s.languagesText->text, "LANGUAGES");

    // Between two rows and on the title: the panel takes the tap, nothing beneath sees it.
    for (eng::Vec2 p : {eng::Vec2{360, 1040 - 50}, eng::Vec2{360, 1180}, eng::Vec2{20, 20}}) {
        eng::Input::QueuePointerDown(p);
        Frames(1);
        eng::Input::QueuePointerUp(p);
        Frames(1);
    }
    // Zero after taps at heights 990, 1180 and 20 shows that the empty parts of the panel take
    // presses too.
    EXPECT_EQ(beneathClicks_, 0);
    EXPECT_EQ(On(), std::vector<std::string>{"englishToggle"});

    Click("LanguagesBack");
    EXPECT_EQ(eng::UIRouter::FindWidget("LanguagesPanel"), nullptr) << "back closes the panel";
}

TEST_F(LocalizationScriptTest, ChoosingHindiRewritesTheMenuAtOnceAndHoldsAtTheNextStart) {
    LocalizationScript& s = BuildMenu();
    Frames(1);
    Click("hindiToggle");
    EXPECT_EQ(Localization::CurrentLanguage(), "Hindi");
    EXPECT_EQ(Prefs::GetString("CurrentLang"), "Hindi");
    EXPECT_EQ(On(), std::vector<std::string>{"hindiToggle"}) << "the other toggles go off";
    // English phrases double as the keys of the phrase table. Keep them in the order of
    // MenuFields().
    const std::vector<std::string> phrases = {"Daily Challenge", "STORE", "Not Enough Coins!", "EXIT MENU",
                                              "Do You Really Want To Exit?", "YES", "NO", "DAILY CHALLENGE",
                                              "Collect Word And Get", "Reward 500 Coins", "LIFE TIME STATS",
                                              "BEST STATS", "TOTAL COINS", "TOTAL GAMES", "TOTAL DISTANCE",
                                              "HIGHEST SCORE", "BEST DISTANCE", "HIGHEST COINS", "LANGUAGES"};
    const auto fields = MenuFields(s);
    // The loop uses one index for both lists, so unequal lengths must end the test before it reads
    // past the shorter one.
    ASSERT_EQ(fields.size(), phrases.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ((*fields[i])->text, Localization::Get(phrases[i], "Hindi")) << phrases[i];
        // Guards the check above: if the label and the lookup both stayed English they would be
        // equal and prove nothing.
        EXPECT_NE((*fields[i])->text, phrases[i]) << phrases[i];
    }
    // The back button's caption follows the language without any script writing it.
    EXPECT_EQ(eng::UIRouter::FindWidget("LanguagesBack")->transform().Find("Caption")->gameObject().GetComponent<eng::Text>()->text,
              "वापस");

    // Clicking the language already chosen keeps it: the panel never shows no language.
    Click("hindiToggle");
    EXPECT_EQ(On(), std::vector<std::string>{"hindiToggle"});
    EXPECT_EQ(Localization::CurrentLanguage(), "Hindi");

    // Next launch: the service starts in English again, the stored choice is applied.
    DropMenu();
    // Prefs are left alone here, so the stored name is the one source from which Hindi can return.
    ResetGameStatics();
    LocalizationScript& again = BuildMenu();
    Frames(1);
    EXPECT_EQ(Localization::CurrentLanguage(), "Hindi");
    EXPECT_EQ(On(), std::vector<std::string>{"hindiToggle"});
    EXPECT_EQ(again.yesText->text, "हाँ");
}

TEST_F(LocalizationScriptTest, AStoredNameOutsideTheNineLogsDefaultAndLeavesAllTogglesOff) {
    // Differs from the valid "English" in its first letter's case alone, which shows that names
    // are compared exactly.
    Prefs::SetString("CurrentLang", "english");
    LocalizationScript& s = BuildMenu();
    Frames(1);
    EXPECT_EQ(Localization::CurrentLanguage(), "english") << "the stored name is handed over as it is";
    EXPECT_TRUE(On().empty());
    EXPECT_TRUE(eng::Log::Contains("default"));
    EXPECT_EQ(s.yesText->text, "YES") << "an unknown language shows English";
    // The unknown name is not replaced by a valid one in the store.
    EXPECT_EQ(Prefs::GetString("CurrentLang"), "english");
}

TEST_F(LocalizationScriptTest, ShowingTheChoiceOnTheTogglesNeverChangesTheLanguage) {
    LocalizationScript& s = BuildMenu();
    Frames(1);
    // A player's tap on a toggle chooses a language; a toggle set from code must not, or showing
    // the choice would overwrite it.
    s.UpdateCheck("Arabic");
    EXPECT_EQ(On(), std::vector<std::string>{"arabicToggle"});
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Prefs::GetString("CurrentLang"), "English");
    // Leaves no toggle on, a state that tapping the chosen toggle again does not reach.
    s.SwitchAllTogglesOff();
    EXPECT_TRUE(On().empty());
}

// A tenth language is its phrases and one row: the panel makes room for its row on screen, and
// choosing it works as for the nine.
TEST_F(LocalizationScriptTest, ATenthLanguagesRowFitsOnTheScreenAndCanBeChosen) {
    std::array<Language, kLanguages.size() + 1> ten{};
    std::copy(kLanguages.begin(), kLanguages.end(), ten.begin());
    ten.back() = {"Italian", "Italiano", "italianToggle", ".", 4, false};
    UseNumberWritings(ten);
    // The shipped table with an Italian text for every phrase.
    std::ifstream in(ShippedPhrasesPath());
    std::stringstream file;
    file << in.rdbuf();
    nlohmann::ordered_json table = nlohmann::ordered_json::parse(file.str());
    table["languages"].push_back("Italian");
    for (auto& [phrase, texts] : table["phrases"].items()) texts["Italian"] = "[it] " + texts["English"].get<std::string>();
    std::string error;
    ASSERT_TRUE(Localization::LoadText(table.dump(), "ten.json", error)) << error;

    // Every row on the screen, under the title, none over another.
    const auto expectAllOnScreen = [](std::span<const Language> rows) {
        float above = eng::UIRouter::FindWidget("LanguagesTitle")->GetComponent<eng::RectTransform>()->CanvasRect().y;
        for (const Language& l : rows) {
            GameObject* row = eng::UIRouter::FindWidget(std::string(l.toggle));
            ASSERT_NE(row, nullptr) << l.toggle;
            const eng::Rect r = row->GetComponent<eng::RectTransform>()->CanvasRect();
            EXPECT_GE(r.x, 0.0f) << l.toggle;
            EXPECT_LE(r.x + r.w, eng::Canvas::kWidth) << l.toggle;
            EXPECT_GE(r.y, 0.0f) << l.toggle << " is below the screen";
            EXPECT_LE(r.y + r.h, above) << l.toggle << " overlaps what is above it";
            above = r.y;
            const auto* mark = row->GetComponent<eng::Toggle>()->graphic->GetComponent<eng::RectTransform>();
            const eng::Rect m = mark->CanvasRect();
            EXPECT_TRUE(r.Contains({m.x, m.y}) && r.Contains({m.x + m.w, m.y + m.h})) << l.toggle;
        }
    };
    // Far more than the screen holds at the full step still fit.
    std::array<Language, 16> many{};
    const std::array<std::string, 16> manyToggles = [] {
        std::array<std::string, 16> t;
        for (size_t i = 0; i < t.size(); ++i) t[i] = "toggle" + std::to_string(i);
        return t;
    }();
    for (size_t i = 0; i < many.size(); ++i) many[i] = {manyToggles[i], "Lingua", manyToggles[i], ",", 4, false};
    BuildMenu(many);
    expectAllOnScreen(many);
    DropMenu();

    LocalizationScript& s = BuildMenu(ten);
    Frames(1);
    expectAllOnScreen(ten);

    Click("italianToggle");
    EXPECT_EQ(Localization::CurrentLanguage(), "Italian");
    EXPECT_EQ(Prefs::GetString("CurrentLang"), "Italian");
    EXPECT_TRUE(s.ToggleFor("Italian")->Get()->isOn());
    for (const char* n : kNames) EXPECT_FALSE(eng::UIRouter::FindWidget(n)->GetComponent<eng::Toggle>()->isOn()) << n;
    EXPECT_EQ(s.yesText->text, "[it] YES");
    EXPECT_EQ(Localization::FormatNumber(1234567), "1.234.567");

    // The next start shows it chosen.
    DropMenu();
    ResetGameStatics();
    BuildMenu(ten);
    Frames(1);
    EXPECT_TRUE(eng::UIRouter::FindWidget("italianToggle")->GetComponent<eng::Toggle>()->isOn());
    Localization::Reset(); // the shipped table again for the tests after this one
}

TEST_F(LocalizationScriptTest, TheRunsLabelsAreWrittenTwoSecondsAfterTheyAreTaken) {
    Prefs::SetString("CurrentLang", "Japanese");
    GameObject& holderObj = GameObject::Create("GamePlayLocaltext");
    auto& holder = holderObj.AddComponent<GamePlayLocaltext>();
    // Makes a label under the holder that already shows its English text, so a later check can
    // tell an untouched label from a written one.
    auto label = [&](const char* initial) {
        auto& t = GameObject::Create(initial, &holderObj.transform()).AddComponent<eng::Text>();
        t.text = initial;
        return eng::Ref<eng::Text>(&t);
    };
    holder.saveMeHeadingText = label("SAVE ME");
    holder.saveMeText = label("Save Me?");
    holder.YesText = label("YES");
    holder.NoText = label("NO");
    holder.finalScoreText = label("SCORE");
    holder.finalGemsText = label("GEMS");
    holder.finalCoinsText = label("COINS");
    holder.finalDistanceText = label("DISTANCE");
    holder.gameOverText = label("GAME OVER");
    holder.pauseMenuText = label("PAUSE MENU");
    // Created once the holder is filled, since the script takes the labels in its start step.
    auto& s = GameObject::Create("Localization").AddComponent<LocalizationScript>();
    Frames(1);
    EXPECT_EQ(GamePlayLocaltext::Instance.Get(), &holder);
    EXPECT_EQ(s.gameOverText.Get(), holder.gameOverText.Get()) << "the labels were taken at start";
    EXPECT_TRUE(s.IsInvoking("GamePlayTexts"));
    // The checks straddle the two seconds: at 1.9 the text is still English, and 0.2 later, at
    // 2.1, it is written.
    Advance(1.9);
    EXPECT_EQ(holder.gameOverText->text, "GAME OVER");
    Advance(0.2);
    EXPECT_EQ(holder.gameOverText->text, "ゲームオーバー");
    EXPECT_EQ(holder.saveMeText->text, "復活する？");
    EXPECT_EQ(holder.YesText->text, "はい");
    EXPECT_EQ(holder.pauseMenuText->text, "一時停止");
}

TEST_F(LocalizationScriptTest, NoRunLabelsMeansNothingIsWrittenAndNothingBreaks) {
    Prefs::SetString("CurrentLang", "German");
    GameObject& holderObj = GameObject::Create("GamePlayLocaltext");
    auto& holder = holderObj.AddComponent<GamePlayLocaltext>();
    auto& gameOver = GameObject::Create("GameOver", &holderObj.transform()).AddComponent<eng::Text>();
    gameOver.text = "GAME OVER";
    holder.gameOverText = &gameOver; // no heading: GamePlayTexts() leaves everything alone
    auto& s = GameObject::Create("Localization").AddComponent<LocalizationScript>();
    Frames(1);
    // Longer than the two-second delay, so a pending write would have happened by now.
    Advance(2.5);
    EXPECT_EQ(gameOver.text, "GAME OVER");

    // The labels taken, then the scene left before the two seconds are up.
    auto& heading = GameObject::Create("Heading", &holderObj.transform()).AddComponent<eng::Text>();
    holder.saveMeHeadingText = &heading;
    // With a heading present the labels are taken and the delayed write is scheduled.
    s.GetGamePlayText();
    // The script sits on another object and outlives the holder, so its delayed call still comes
    // due and meets labels that are gone.
    GameObject::Destroy(&holderObj);
    Advance(2.5);
    EXPECT_FALSE(GamePlayLocaltext::Instance);
    s.GetGamePlayText(); // no holder at all: nothing to take, nothing scheduled
    EXPECT_FALSE(s.IsInvoking("GamePlayTexts"));
}

TEST_F(LocalizationScriptTest, ALocalizedLabelFollowsTheLanguageWithItsValues) {
    GameObject& g = GameObject::Create("Price");
    auto& text = g.AddComponent<eng::Text>();
    // The value replaces {0}, giving "Reward in 5 s" at once, without a frame.
    LocalizedText& l = Localize(text, "Reward in {0} s", {"5"});
    EXPECT_EQ(text.text, "Reward in 5 s");
    Localization::SetCurrentLanguage("Russian");
    Frames(1);
    EXPECT_EQ(text.text, "Награда через 5 с");
    // New values are written immediately, whereas the language change above was given a frame to
    // arrive.
    l.SetArgs({"4"});
    EXPECT_EQ(text.text, "Награда через 4 с");

    // A label in a switched-off panel catches up when the panel opens.
    g.SetActive(false);
    Localization::SetCurrentLanguage("French");
    Frames(1);
    EXPECT_EQ(text.text, "Награда через 4 с");
    // Activation rewrites the text before any frame runs, using the French phrase and the value 4
    // set earlier.
    g.SetActive(true);
    EXPECT_EQ(text.text, "Récompense dans 4 s");
    // A second call on the same label returns the existing component and gives it the new phrase,
    // so two of them cannot compete for one text.
    EXPECT_EQ(&Localize(text, "Close"), &l) << "one LocalizedText per label";
    EXPECT_EQ(text.text, "Fermer");
}

} // namespace
