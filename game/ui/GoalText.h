// GoalText: a goal's text in the player's language. The objectives and missions keep their English
// texts ("Collect 0200 Coins", "Collect 100 Gems In Single Run."), because the run finds a goal's
// kind by the English words in them; what a label shows is the phrase of the table that the text
// makes with its amount taken out ("Collect {0} Coins"), the amount written as the player's
// language writes numbers. A label keeps itself in step with a change of language.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/Behaviour.h"
#include "game/ui/LocalizedText.h"
#include "engine/ui/Widgets.h"

/// A goal's English text split into its phrase and its amount: the first whole number becomes
/// "{0}". A text without a number is its own phrase, with no amount.
struct GoalPhrase {
    std::string phrase;
    int64_t amount = 0;
    bool hasAmount = false;
};
GoalPhrase GoalPhraseOf(std::string_view english);

/// The goal in the current language (its English text when the table lacks its phrase).
std::string LocalizedGoal(std::string_view english);

/// On a label's object: shows `prefix` then the goal, written again whenever the language changes.
class GoalLabel : public LanguageFollower {
public:
    std::string prefix;  // shown as it is before the goal ("1. " for an objective's place)
    std::string english; // the goal's own text

    void Refresh() override;
};

/// Makes `label` show the goal `english` after `prefix` (adding or reusing its GoalLabel).
void ShowGoal(eng::Text& label, std::string prefix, std::string english);
