// LocalizedText: marks a Text on the same object as showing a phrase of the phrase table, with
// values for its "{0}"-style placeholders. It writes the text when it is switched on and again
// whenever the language (or the table) changes, so a screen localizes a label in one line:
//
//     Localize(ui::Label(panel, "Title", "", ...), "GAME OVER");
//     Localize(coinsLabel, "{0} coins", {eng::Localization::FormatNumber(price)});
//
// A label that shows a bare amount (a balance, a price) shows it through ShowAmount, so every
// amount the player reads is written one way, the language's, and is written again when the
// language changes:
//
//     ShowAmount(priceLabel, 16000); // "16,000", in German "16.000"
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"

/// A component that writes its text from the phrase table: when it is switched on, and once at
/// every change of the language or the table (nothing per frame).
class LanguageFollower : public eng::Behaviour {
public:
    /// Writes the text now.
    virtual void Refresh() = 0;
    void OnEnable() override;
    void OnDisable() override;
    /// Every follower switched on writes itself again (the change hook of the localization).
    static void RefreshAll();
};

class LocalizedText : public LanguageFollower {
public:
    std::string phrase;
    std::vector<std::string> args; // placeholder values, "{0}" is args[0]
    bool oneLine = false;          // the phrase's line breaks become spaces (a box with room for one line)
    std::optional<int64_t> amount; // shown in place of a phrase: a whole number as the language writes it

    /// Shows `newPhrase` with `newArgs` from now on, written at once (an amount shown before goes).
    void Set(std::string newPhrase, std::vector<std::string> newArgs = {});
    /// Shows the whole number `value` from now on, in place of any phrase, written at once.
    void SetAmount(int64_t value);
    /// New placeholder values for the same phrase (a countdown, a price), written at once.
    void SetArgs(std::vector<std::string> newArgs);
    void Refresh() override;
};

/// Adds (or reuses) the LocalizedText of `text`'s object, showing `phrase`; returns it.
LocalizedText& Localize(eng::Text& text, std::string phrase, std::vector<std::string> args = {});

/// Adds (or reuses) the LocalizedText of `text`'s object, showing the amount `value`; returns it.
LocalizedText& ShowAmount(eng::Text& text, int64_t value);

/// Loads the shipped phrase table once per process; a refused file logs its one message and the
/// texts then show their phrase names (the English wording). The first call also tells the
/// localization how the game's languages (GAME_LANGUAGES) write numbers.
void EnsurePhraseTable();
/// The phrase table the game ships.
std::string ShippedPhrasesPath();
