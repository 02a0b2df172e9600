#include "game/ui/LocalizationScript.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Localization.h"
#include "game/ui/GamePlayLocaltext.h"
#include "game/ui/LocalizedText.h"

namespace {

using TextField = eng::Ref<eng::Text> LocalizationScript::*;
using LocalTextField = eng::Ref<eng::Text> GamePlayLocaltext::*;

// The menu's labels and their phrases, in the order ChangeWords() writes them.
constexpr std::pair<TextField, const char*> kMenuTexts[] = {
    {&LocalizationScript::dailyChallenge1Text, "Daily Challenge"},
    {&LocalizationScript::storeText, "STORE"},
    {&LocalizationScript::notEnoughCoinsText, "Not Enough Coins!"},
    {&LocalizationScript::exitMenuText, "EXIT MENU"},
    {&LocalizationScript::exitStatementText, "Do You Really Want To Exit?"},
    {&LocalizationScript::yesText, "YES"},
    {&LocalizationScript::noText, "NO"},
    {&LocalizationScript::dailyChallenge2Text, "DAILY CHALLENGE"},
    {&LocalizationScript::statement1Text, "Collect Word And Get"},
    {&LocalizationScript::statement2Text, "Reward 500 Coins"},
    {&LocalizationScript::lifeTimeStatsText, "LIFE TIME STATS"},
    {&LocalizationScript::bestDistanceStatsText, "BEST STATS"},
    {&LocalizationScript::totalCoinsText, "TOTAL COINS"},
    {&LocalizationScript::totalGamesText, "TOTAL GAMES"},
    {&LocalizationScript::totalDistanceText, "TOTAL DISTANCE"},
    {&LocalizationScript::highestScoreText, "HIGHEST SCORE"},
    {&LocalizationScript::bestDistanceText, "BEST DISTANCE"},
    {&LocalizationScript::highestCoinsText, "HIGHEST COINS"},
    {&LocalizationScript::languagesText, "LANGUAGES"},
};

// "Game Play"'s labels: this component's copy, the holder's field, the phrase.
struct GamePlayRow {
    // Filled by GetGamePlayText. GamePlayTexts writes through `field` instead, and of the copies
    // it reads only saveMeHeadingText.
    TextField copy;
    LocalTextField field;
    const char* phrase;
};
constexpr GamePlayRow kGamePlayRows[] = {
    {&LocalizationScript::saveMeHeadingText, &GamePlayLocaltext::saveMeHeadingText, "SAVE ME"},
    {&LocalizationScript::saveMeText, &GamePlayLocaltext::saveMeText, "Save Me?"},
    {&LocalizationScript::YesText, &GamePlayLocaltext::YesText, "YES"},
    {&LocalizationScript::NoText, &GamePlayLocaltext::NoText, "NO"},
    {&LocalizationScript::finalScoreText, &GamePlayLocaltext::finalScoreText, "SCORE"},
    {&LocalizationScript::finalGemsText, &GamePlayLocaltext::finalGemsText, "GEMS"},
    {&LocalizationScript::finalCoinsText, &GamePlayLocaltext::finalCoinsText, "COINS"},
    {&LocalizationScript::finalDistanceText, &GamePlayLocaltext::finalDistanceText, "DISTANCE"},
    {&LocalizationScript::gameOverText, &GamePlayLocaltext::gameOverText, "GAME OVER"},
    {&LocalizationScript::pauseMenuText, &GamePlayLocaltext::pauseMenuText, "PAUSE MENU"},
};

} // namespace

LocalizationScript::LocalizationScript() {
    currentLang = "CurrentLang";
    Expose(kGamePlayTexts, &LocalizationScript::GamePlayTexts);
}

// The table has to be loaded before Start looks up its first phrase.
void LocalizationScript::Awake() { EnsurePhraseTable(); }

void LocalizationScript::Start() {
    if (eng::Prefs::HasKey(currentLang)) {
        // A value of another type holds no language name; the source language stands in for it.
        eng::Localization::SetCurrentLanguage(eng::Prefs::GetString(currentLang, eng::Localization::kSourceLanguage));
    } else {
        // This branch writes only the profile; the language in force stays the one the
        // localization already holds.
        eng::Prefs::SetString(currentLang, "English");
    }
    // Asks the localization, not the profile, so the toggles show the language actually in force.
    UpdateCheck(eng::Localization::CurrentLanguage());
    ChangeWords();
    if (GamePlayLocaltext::Instance) GetGamePlayText();
}

eng::Ref<eng::Toggle>* LocalizationScript::ToggleFor(std::string_view language) {
    const Language* l = FindLanguage(languages, language);
    if (!l) return nullptr;
    const auto row = static_cast<size_t>(l - languages.data());
    if (toggles.size() != languages.size()) toggles.resize(languages.size());
    return &toggles[row];
}

void LocalizationScript::UseLanguages(std::span<const Language> list) {
    languages = list;
    toggles.assign(list.size(), {});
}

void LocalizationScript::UpdateCheck(std::string language) {
    // Clearing first leaves at most one toggle on; for an unknown name they all stay off.
    SwitchAllTogglesOff();
    eng::Ref<eng::Toggle>* toggle = ToggleFor(language);
    if (!toggle) {
        eng::Log::Info("default");
        return;
    }
    // Showing the choice is not making one: the listeners stay silent.
    if (*toggle) (*toggle)->SetIsOnWithoutNotify(true);
}

void LocalizationScript::SwitchAllTogglesOff() {
    for (eng::Ref<eng::Toggle>& t : toggles)
        if (t) t->SetIsOnWithoutNotify(false);
}

// The language must be set before ChangeWords, which looks up each phrase in the current one. The
// toggles are not touched here, so a caller other than the listener has to call UpdateCheck
// itself.
void LocalizationScript::OnValueChanged(std::string language) {
    eng::Localization::SetCurrentLanguage(language);
    eng::Prefs::SetString(currentLang, language);
    ChangeWords();
}

void LocalizationScript::ChangeWords() {
    for (const auto& [field, phrase] : kMenuTexts)
        if (const eng::Ref<eng::Text>& text = this->*field) text->text = eng::Localization::Get(phrase);
}

const char* LocalizationScript::PhraseOf(MenuText field) {
    for (const auto& [f, phrase] : kMenuTexts)
        if (f == field) return phrase;
    return nullptr;
}

eng::Text& LocalizationScript::Bind(MenuText field, eng::Text& label) {
    this->*field = &label;
    if (const char* phrase = PhraseOf(field)) Localize(label, phrase);
    return label;
}

void LocalizationScript::GetGamePlayText() {
    if (!GamePlayLocaltext::Instance) return; // no "Game Play" labels are up: nothing to copy
    GamePlayLocaltext& holder = *GamePlayLocaltext::Instance;
    for (const GamePlayRow& row : kGamePlayRows) this->*row.copy = holder.*row.field;
    Invoke(kGamePlayTexts, 2.0f);
}

void LocalizationScript::GamePlayTexts() {
    if (!saveMeHeadingText) return;
    // The scene may have been left in the two seconds since the labels were taken.
    if (!GamePlayLocaltext::Instance) return;
    GamePlayLocaltext& holder = *GamePlayLocaltext::Instance;
    for (const GamePlayRow& row : kGamePlayRows)
        if (const eng::Ref<eng::Text>& text = holder.*row.field) text->text = eng::Localization::Get(row.phrase);
}

// The listener holds Refs, not raw pointers, so it can tell when this component or the toggle has
// been destroyed before it runs. Each call adds another listener, so call it once per toggle.
void LocalizationScript::ListenTo(eng::Toggle& toggle, std::string language) {
    toggle.onValueChanged.push_back(
        [self = eng::Ref<LocalizationScript>(this), me = eng::Ref<eng::Toggle>(&toggle), language](bool on) {
            // With English in force, a click on German enters the first branch: German becomes
            // current and is stored, then UpdateCheck clears English. A second click on German
            // turns it off, but German is still current, so the last branch lights it again.
            if (!self) return;
            if (on) {
                self->OnValueChanged(language);
                self->UpdateCheck(language); // the other toggles go off, silently
            } else if (me && eng::Localization::CurrentLanguage() == language) {
                me->SetIsOnWithoutNotify(true);
            }
        });
}
