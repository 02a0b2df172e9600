// LocalizedText: marks a Text on the same object as showing a phrase of the phrase table, with
// values for its "{0}"-style placeholders. It writes the text when it is switched on and again
// whenever the language (or the table) changes, so a screen localizes a label in one line:
//
//     Localize(ui::Label(panel, "Title", "", ...), "GAME OVER");
//     Localize(coinsLabel, "{0} coins", {eng::Localization::FormatNumber(price)});
#pragma once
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

    /// Shows `newPhrase` with `newArgs` from now on, written at once.
    void Set(std::string newPhrase, std::vector<std::string> newArgs = {});
    /// New placeholder values for the same phrase (a countdown, a price), written at once.
    void SetArgs(std::vector<std::string> newArgs);
    void Refresh() override;
};

/// Adds (or reuses) the LocalizedText of `text`'s object, showing `phrase`; returns it.
LocalizedText& Localize(eng::Text& text, std::string phrase, std::vector<std::string> args = {});

/// Loads the shipped phrase table once per process; a refused file logs its one message and the
/// texts then show their phrase names (the English wording).
void EnsurePhraseTable();
/// The phrase table the game ships.
std::string ShippedPhrasesPath();
