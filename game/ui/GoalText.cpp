/*
 * Splits an English goal into a phrase and an amount, then writes the translated goal to a label.
 * ShowGoal stores the English text in the label's GoalLabel, and Refresh passes it through
 * LocalizedGoal, which looks up what GoalPhraseOf returns. Since the English is kept, a later
 * change of language starts from it again.
 */
#include "game/ui/GoalText.h"

#include <array>
#include <charconv>

#include "engine/services/Localization.h"
#include "game/ui/LocalizedText.h"

GoalPhrase GoalPhraseOf(std::string_view english) {
    GoalPhrase out;
    const size_t start = english.find_first_of("0123456789");
    if (start == std::string_view::npos) {
        out.phrase = std::string(english);
        return out;
    }
    size_t end = english.find_first_not_of("0123456789", start);
    if (end == std::string_view::npos) end = english.size();
    // Leading zeros fall away here: "Collect 0200 Coins" gives 200 and the phrase "Collect {0}
    // Coins", which "Collect 0500 Coins" shares.
    const auto [ptr, ec] = std::from_chars(english.data() + start, english.data() + end, out.amount);
    if (ec != std::errc()) { // more digits than any goal has: shown as written
        out.phrase = std::string(english);
        return out;
    }
    out.hasAmount = true;
    out.phrase = std::string(english.substr(0, start)) + "{0}" + std::string(english.substr(end));
    return out;
}

std::string LocalizedGoal(std::string_view english) {
    EnsurePhraseTable();
    const GoalPhrase goal = GoalPhraseOf(english);
    if (!goal.hasAmount) return eng::Localization::Get(goal.phrase);
    const std::array<std::string, 1> args = {eng::Localization::FormatNumber(goal.amount)};
    return eng::Localization::Format(goal.phrase, args);
}

void GoalLabel::Refresh() {
    auto* text = GetComponent<eng::Text>();
    // A GoalLabel refreshed before ShowGoal has filled it leaves the label's text alone.
    if (!text || english.empty()) return;
    text->text = prefix + LocalizedGoal(english);
}

void ShowGoal(eng::Text& label, std::string prefix, std::string english) {
    auto* goal = label.GetComponent<GoalLabel>();
    if (!goal) goal = &label.gameObject().AddComponent<GoalLabel>();
    goal->prefix = std::move(prefix);
    goal->english = std::move(english);
    goal->Refresh();
}
