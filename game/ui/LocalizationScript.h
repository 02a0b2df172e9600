// LocalizationScript: the player's language. Keeps the choice in the profile under "CurrentLang",
// shows it on the languages' toggles (one per row of GAME_LANGUAGES), and writes the current
// language's texts into the menu's labels and, in "Game Play", into the labels GamePlayLocaltext
// publishes.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/CallName.h"
#include "engine/ui/Widgets.h"
#include "game/ui/Languages.h"

class LocalizationScript : public eng::Behaviour {
public:
    std::string currentLang; // the profile key of the chosen language name

    /// The languages offered, and the toggle that stands for each (same order; the languages
    /// panel sets them). The game's own list unless UseLanguages says otherwise.
    std::span<const Language> languages = kLanguages;
    std::vector<eng::Ref<eng::Toggle>> toggles = std::vector<eng::Ref<eng::Toggle>>(kLanguages.size());

    // Each language's toggle by its own name (englishToggle(), germmanToggle(), ...); empty for a
    // language the script does not offer or a toggle not set.
#define MR_LANGUAGE_TOGGLE(name, own, toggle, ...) \
    eng::Ref<eng::Toggle> toggle() { return ToggleOf(name); }
    GAME_LANGUAGES(MR_LANGUAGE_TOGGLE)
#undef MR_LANGUAGE_TOGGLE

    // The menu's labels, written by ChangeWords() (a label the scene lacks is skipped).
    eng::Ref<eng::Text> dailyChallenge1Text, storeText, notEnoughCoinsText, exitMenuText, exitStatementText;
    eng::Ref<eng::Text> yesText, noText, dailyChallenge2Text, statement1Text, statement2Text;
    eng::Ref<eng::Text> lifeTimeStatsText, bestDistanceStatsText, totalCoinsText, totalGamesText;
    eng::Ref<eng::Text> totalDistanceText, highestScoreText, bestDistanceText, highestCoinsText, languagesText;

    // Copies of GamePlayLocaltext's labels, taken by GetGamePlayText().
    eng::Ref<eng::Text> saveMeHeadingText, saveMeText, YesText, NoText;
    eng::Ref<eng::Text> finalScoreText, finalGemsText, finalCoinsText, finalDistanceText;
    eng::Ref<eng::Text> gameOverText, pauseMenuText;

    LocalizationScript();
    void Awake() override;
    /// Applies the stored language (storing "English" on a first launch), shows it on the toggles
    /// and writes the texts; in "Game Play" it also picks up that scene's labels.
    void Start() override;

    void UpdateCheck(std::string language);
    void SwitchAllTogglesOff();
    /// A language toggle was turned on.
    void OnValueChanged(std::string language);
    void ChangeWords();
    void GetGamePlayText();
    void GamePlayTexts();
    static constexpr eng::CallName<LocalizationScript> kGamePlayTexts{"GamePlayTexts"};

    /// One of the menu's label fields above (dailyChallenge1Text ... languagesText).
    using MenuText = eng::Ref<eng::Text> LocalizationScript::*;
    /// Makes `label` the menu label `field` and has it show that field's phrase, in the player's
    /// language from now on; returns it. Screens call it where they make the label, so a label
    /// is tied to its phrase when it is made and nothing has to look for it afterwards.
    eng::Text& Bind(MenuText field, eng::Text& label);
    /// The phrase ChangeWords() writes into `field`, or nullptr for a field outside its table.
    static const char* PhraseOf(MenuText field);

    /// Makes `toggle` choose `language`: turned on it calls OnValueChanged and the others go off;
    /// the toggle already on cannot be turned off by a click, so one language always shows.
    void ListenTo(eng::Toggle& toggle, std::string language);
    /// The toggle that stands for `language`, or nullptr for a name the script does not offer.
    eng::Ref<eng::Toggle>* ToggleFor(std::string_view language);
    /// Offers `list` in place of the game's languages (each toggle to be set again).
    void UseLanguages(std::span<const Language> list);

private:
    eng::Ref<eng::Toggle> ToggleOf(std::string_view language) {
        eng::Ref<eng::Toggle>* t = ToggleFor(language);
        return t ? *t : eng::Ref<eng::Toggle>();
    }
};
