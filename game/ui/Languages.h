// Languages: the languages the game speaks, one row of GAME_LANGUAGES each, top to bottom as the
// languages panel lists them. A row is the language's name (as the phrase table and the profile
// write it), its own name in its own script (the panel's caption, never translated), the
// LocalizationScript toggle that stands for it (also that toggle's object name, which scripts
// click), and how its readers write whole numbers: the digit separator, the number of digits from
// which numbers are grouped, and whether the groups after the first are of two digits (Indian).
//
// A new language is its column of texts in content/data/phrases.json and one row here; the toggle,
// the panel's row and its numbers follow from the row.
#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

//        name        own name      toggle           separator  grouped from  Indian groups
#define GAME_LANGUAGES(X)                                                                   \
    X("English",  "English",    englishToggle,   ",",       4,            false)            \
    X("German",   "Deutsch",    germmanToggle,   ".",       4,            false)            \
    X("French",   "Français",   frenchToggle,    "\u00A0",  4,            false)            \
    X("Spanish",  "Español",    spanishToggle,   ".",       5,            false)            \
    X("Russian",  "Русский",    russianToggle,   "\u00A0",  4,            false)            \
    X("Arabic",   "العربية",    arabicToggle,    ",",       4,            false)            \
    X("Hindi",    "हिन्दी",       hindiToggle,     ",",       4,            true)             \
    X("Chinese",  "中文",        chineseToggle,   ",",       4,            false)            \
    X("Japanese", "日本語",      japaneseToggle,  ",",       4,            false)

/// One row of GAME_LANGUAGES.
struct Language {
    std::string_view name;
    std::string_view ownName;
    std::string_view toggle;
    std::string_view digitSeparator;
    int groupFrom;
    bool indianGroups;
};

/// The game's languages, in the panel's order.
inline constexpr std::array kLanguages = {
#define MR_LANGUAGE_ROW(name, own, toggle, separator, groupFrom, indian) \
    Language{name, own, #toggle, separator, groupFrom, indian},
    GAME_LANGUAGES(MR_LANGUAGE_ROW)
#undef MR_LANGUAGE_ROW
};

/// The row of `name` in `languages` (exact, case-sensitive), or nullptr.
constexpr const Language* FindLanguage(std::span<const Language> languages, std::string_view name) {
    for (const Language& l : languages)
        if (l.name == name) return &l;
    return nullptr;
}

/// Tells the localization how each of `languages` writes numbers (once per process is enough;
/// EnsurePhraseTable does it for the game's own).
void UseNumberWritings(std::span<const Language> languages);
