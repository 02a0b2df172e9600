// LocalizationScript: the player's language. Keeps the choice in the profile under "CurrentLang",
// shows it on the nine language toggles, and writes the current language's texts into the menu's
// labels and, in "Game Play", into the labels GamePlayLocaltext publishes.
#pragma once
#include <string>
#include <string_view>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"

class LocalizationScript : public eng::Behaviour {
public:
    std::string currentLang; // the profile key of the chosen language name

    eng::Ref<eng::Toggle> germmanToggle, englishToggle, russianToggle, frenchToggle, chineseToggle;
    eng::Ref<eng::Toggle> japaneseToggle, hindiToggle, spanishToggle, arabicToggle;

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

    /// Makes `toggle` choose `language`: turned on it calls OnValueChanged and the others go off;
    /// the toggle already on cannot be turned off by a click, so one language always shows.
    void ListenTo(eng::Toggle& toggle, std::string language);
    /// The toggle field that stands for `language`, or nullptr for a name outside the nine.
    eng::Ref<eng::Toggle>* ToggleFor(std::string_view language);
};
