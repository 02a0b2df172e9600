// DailyWordPanel: the daily word's screens, built for any canvas. The word panel shows today's word
// as a row of letter tiles (grey missing, green picked) under its title and reward captions; once
// the word is complete the countdown panel replaces it. The main menu's goals screen shows it as a
// card; the run scene uses the full-screen build cut down to the bare row that drops in after each
// pick. The letters are the word itself and stay as they are in every language; every caption is
// shown in the player's language.
//
// The word list is content/data/words.json; the letters' pick-ups are LetterModels.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/profile/Words.h"

class _DailyChallengeManager;
class daily_challenge_check;
class _Timer;

/// Every text the panel shows, in one place for the phrase table.
struct DailyWordTexts {
    static constexpr const char* kTitle = "DAILY CHALLENGE";
    static constexpr const char* kComplete = "Word complete!";
    static constexpr const char* kNextWord = "Next word in";
    static constexpr const char* kCollectWord = "Collect Word And Get";
    static constexpr const char* kReward = "Reward 500 Coins";
    static constexpr const char* kBack = "BACK";
};

/// The name of each letter tile's label: the one text on screen that is English in every language.
inline constexpr const char* kDailyWordLetterName = "DailyWordLetter";

/// The slots of the row: as many as the longest word the row lays out.
inline constexpr int kDailyWordSlots = 8;

/// The shipped word list's path.
std::string WordListPath();
/// The words of a list file's text: each 3 to 8 letters A to Z (lower case is raised). Entries that
/// are not are skipped with one log line each; a text that is not such a list logs one line and
/// gives the built-in list, so the challenge always has words.
std::vector<std::string> ParseWordList(std::string_view text, const std::string& source);
/// The shipped list, read from its file (the built-in list when it cannot be read).
std::vector<std::string> LoadWordList();
/// One word's data: letters, pick-up templates, fresh picked flags, grey and green pictures.
Words MakeWord(std::string_view letters);

struct DailyWordPanel {
    eng::GameObject* root = nullptr; ///< the whole panel (daily_challenge_check's `main`)
    _DailyChallengeManager* manager = nullptr;
    daily_challenge_check* check = nullptr;
    _Timer* timer = nullptr;
    eng::Text* title = nullptr;   ///< "DAILY CHALLENGE"
    eng::Text* collect = nullptr; ///< "Collect Word And Get"
    eng::Text* reward = nullptr;  ///< "Reward 500 Coins"
};

/// Builds the panel under `canvas`, switched off, and beside it the object "DailyChallenge" with the
/// manager and the drop-in (always running); `words` is the list in order (LoadWordList() for the game).
/// `withBack`: a back button that closes the panel (the menu's); the run's bare row has none.
DailyWordPanel BuildDailyWordPanel(eng::Transform& canvas, const std::vector<std::string>& words, bool withBack = true);
/// The same panel as a card filling `card` (the goals screen's), shown with its parent: the title
/// on top, then the captions and the row, or once the word is complete the countdown in their
/// place. The manager sits beside the card (object "DailyChallengeManager"); there is no drop-in.
/// At midnight the card moves on to the new day's word while the scene stays.
DailyWordPanel BuildDailyWordCard(eng::Transform& card, const std::vector<std::string>& words);
