// Localization: the phrase table (each phrase with one text per language) and the current language.
//
// The table is data: a JSON object {"languages": [names], "phrases": {name: {language: text}}}.
// Loading is all or nothing: a file that is missing, not JSON, or has a phrase without a text for
// one of its languages is refused with one message naming the file, the phrase and the language,
// and the table loaded before stays. Phrase names are the source language's own wording, so a
// phrase the table lacks shows its name.
//
// Lookups never fail: an unknown phrase gives its name (one log line per phrase), an unknown
// current language gives the source language's text (one log line when it is set). Placeholders
// are "{0}", "{1}", ...; a placeholder without a value, or a brace that is no placeholder, stays as
// written, so a translator's typo shows instead of throwing.
//
// Main thread only, like all game code.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Localization {
public:
    /// The language the phrase names are written in, the current one at start and the fallback.
    static constexpr std::string_view kSourceLanguage = "English";

    /// Reads the table from `path`; false (and `error` says why) when it is refused.
    static bool Load(const std::string& path, std::string& error);
    /// The same from text in memory; `name` stands for the file in messages.
    static bool LoadText(std::string_view json, std::string_view name, std::string& error);
    /// True once a table was accepted.
    static bool Loaded();

    /// Any name is taken (stored choices are handed over as they are); one that the table does not
    /// know logs one line and looks up the source language's texts.
    static void SetCurrentLanguage(std::string_view language);
    static const std::string& CurrentLanguage();
    /// The table's languages, in its order.
    static const std::vector<std::string>& Languages();
    static bool HasLanguage(std::string_view language);
    static bool HasPhrase(std::string_view phrase);

    /// The text of `phrase` in the current language.
    static std::string Get(std::string_view phrase);
    /// The text of `phrase` in `language` (the source language's when it has none).
    static std::string Get(std::string_view phrase, std::string_view language);
    /// Get(phrase) with "{i}" replaced by args[i].
    static std::string Format(std::string_view phrase, std::span<const std::string> args);
    /// Replaces "{i}" in `text` by args[i]; anything else is kept as written.
    static std::string Substitute(std::string_view text, std::span<const std::string> args);

    /// How a language's readers write a whole number: Western digits in groups of three from the
    /// right (after the first group, of two: `indianGroups`, "12,34,567"), `separator` between
    /// groups, and grouped only from `groupFrom` digits on (Spanish writes "1234", "12.345").
    struct NumberWriting {
        std::string separator = ",";
        int groupFrom = 4;
        bool indianGroups = false;
    };
    /// Numbers in `language` are written as `writing` from now on (the game's list of languages
    /// sets one for each of its own). A language without one writes them as English does
    /// ("1,234"). Kept across Reset: it belongs to the program, not to a table.
    static void SetNumberWriting(std::string_view language, NumberWriting writing);

    /// A whole number as a reader of `language` writes it (SetNumberWriting).
    static std::string FormatNumber(int64_t value, std::string_view language);
    /// FormatNumber in the current language.
    static std::string FormatNumber(int64_t value);
    /// FormatNumber in the current language into `out`, reusing its buffer: no allocation once it
    /// has held a number as long (for labels written every frame).
    static void FormatNumberInto(std::string& out, int64_t value);
    /// A time left as "h : mm : ss" (hours without a leading zero); negative parts count as 0.
    static std::string FormatCountdown(int hours, int minutes, int seconds);

    /// Changes whenever the current language or the table changes.
    static uint64_t Revision();
    /// Called (on the game thread) right after every such change, so texts shown rewrite
    /// themselves once then instead of checking every frame. One hook; nullptr for none.
    static void SetChangeHook(void (*hook)());
    /// An empty table, the source language current, nothing logged yet (as at process start).
    static void Reset();
};

} // namespace eng
