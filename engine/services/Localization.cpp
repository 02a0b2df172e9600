#include "engine/services/Localization.h"

#include "engine/base/DataFile.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace eng {
namespace {

// Each row holds one non-empty text per language, in the order of `languages`. LoadText refuses
// anything else, so Get can index a row without checking its length.
struct Table {
    std::vector<std::string> languages;
    std::map<std::string, std::vector<std::string>, std::less<>> phrases; // texts by language index
};

struct State {
    Table table;
    std::string current{Localization::kSourceLanguage};
    int currentIndex = -1; // into table.languages; -1 when the table does not know it
    uint64_t revision = 1;
    void (*changed)() = nullptr;
    std::set<std::string, std::less<>> reportedPhrases; // each missing phrase is logged once
    std::vector<std::pair<std::string, Localization::NumberWriting>> numberWritings; // by language
};

State& S() {
    static State s;
    return s;
}

int IndexOf(const Table& t, std::string_view language) {
    const auto it = std::find(t.languages.begin(), t.languages.end(), language);
    return it == t.languages.end() ? -1 : static_cast<int>(it - t.languages.begin());
}

/// The placeholder numbers a text uses ("{0}" ...), so a translation cannot lose or invent one.
std::set<int> Placeholders(std::string_view text) {
    // A set, so a translation may reorder or repeat placeholders: "{0} of {1}" matches "{1}: {0}".
    std::set<int> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        size_t j = i + 1;
        // At most three digits are read, so n cannot overflow. "{1234}" stops at the 4, which is
        // no closing brace, and counts as plain text; so does "{}".
        int n = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9' && j - i <= 3) n = n * 10 + (text[j++] - '0');
        if (j > i + 1 && j < text.size() && text[j] == '}') found.insert(n);
    }
    return found;
}

// Room for the longest number written: a sign, 20 digits and 19 separators of up to 4 bytes.
constexpr size_t kMostSeparatorBytes = 4;
using NumberBuffer = std::array<char, 1 + 20 + 19 * kMostSeparatorBytes>;

// Writes `v` grouped into the end of `buf` and returns where it starts: built from the right, so it
// needs no string and so no allocation (the run's counters are written every frame).
size_t Group(NumberBuffer& buf, uint64_t v, const Localization::NumberWriting& w) {
    char digits[20];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + v % 10), v /= 10;
    while (v != 0);
    const bool grouped = n >= w.groupFrom;
    const std::string_view sep = w.separator;
    size_t at = buf.size();
    // From the right: the first group is three digits, later ones three (or two, Indian style).
    int inGroup = 0, groupSize = 3;
    for (int k = 0; k < n; ++k) {
        if (grouped && inGroup == groupSize) {
            at -= sep.size();
            std::copy(sep.begin(), sep.end(), buf.begin() + static_cast<std::ptrdiff_t>(at));
            inGroup = 0;
            if (w.indianGroups) groupSize = 2;
        }
        buf[--at] = digits[k];
        ++inGroup;
    }
    return at;
}

const Localization::NumberWriting& WritingOf(std::string_view language) {
    static const Localization::NumberWriting kEnglish{};
    for (const auto& [name, writing] : S().numberWritings)
        if (name == language) return writing;
    return kEnglish;
}

std::string_view WriteNumber(NumberBuffer& buf, int64_t value, std::string_view language) {
    // The magnitude as unsigned, so the most negative value has one too.
    const uint64_t magnitude = value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
    size_t at = Group(buf, magnitude, WritingOf(language));
    if (value < 0) buf[--at] = '-';
    return {buf.data() + at, buf.size() - at};
}

} // namespace

bool Localization::Load(const std::string& path, std::string& error) {
    const auto text = ReadDataFile(path);
    if (!text) {
        error = fmt::format("{}: cannot be read", path);
        return false;
    }
    return LoadText(*text, path, error);
}

bool Localization::LoadText(std::string_view json, std::string_view name, std::string& error) {
    // With exceptions off, a syntax error comes back as a discarded value, which the next test
    // turns into a message.
    const auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = fmt::format("{}: not a JSON object", name);
        return false;
    }
    Table t;
    const auto langs = doc.find("languages");
    if (langs == doc.end() || !langs->is_array() || langs->empty()) {
        error = fmt::format("{}: \"languages\" is not a list of language names", name);
        return false;
    }
    for (const auto& l : *langs) {
        if (!l.is_string() || l.get<std::string>().empty()) {
            error = fmt::format("{}: \"languages\" holds something that is not a language name", name);
            return false;
        }
        // IndexOf finds only the first of two equal names, so the second could never be chosen.
        if (IndexOf(t, l.get<std::string>()) >= 0) {
            error = fmt::format("{}: language \"{}\" is listed twice", name, l.get<std::string>());
            return false;
        }
        t.languages.push_back(l.get<std::string>());
    }
    // Get falls back to the source language and the placeholders are compared with its texts, so a
    // table without it is refused.
    const int source = IndexOf(t, kSourceLanguage);
    if (source < 0) {
        error = fmt::format("{}: language \"{}\" is not listed", name, kSourceLanguage);
        return false;
    }
    const auto phrases = doc.find("phrases");
    if (phrases == doc.end() || !phrases->is_object()) {
        error = fmt::format("{}: \"phrases\" is not an object", name);
        return false;
    }
    for (const auto& [phrase, texts] : phrases->items()) {
        if (!texts.is_object()) {
            error = fmt::format("{}: phrase \"{}\" is not an object of texts by language", name, phrase);
            return false;
        }
        // Catches misspelled language names; the loop after it catches languages that are absent.
        for (const auto& [language, value] : texts.items()) {
            if (IndexOf(t, language) < 0) {
                error = fmt::format("{}: phrase \"{}\" has a text for \"{}\", which is not a listed language", name,
                                    phrase, language);
                return false;
            }
        }
        std::vector<std::string> row(t.languages.size());
        for (size_t i = 0; i < t.languages.size(); ++i) {
            const auto it = texts.find(t.languages[i]);
            if (it == texts.end() || !it->is_string() || it->get<std::string>().empty()) {
                error = fmt::format("{}: phrase \"{}\" has no text for \"{}\"", name, phrase, t.languages[i]);
                return false;
            }
            row[i] = it->get<std::string>();
        }
        const std::set<int> wanted = Placeholders(row[static_cast<size_t>(source)]);
        for (size_t i = 0; i < row.size(); ++i) {
            if (Placeholders(row[i]) != wanted) {
                error = fmt::format("{}: phrase \"{}\" in \"{}\" has other placeholders than in \"{}\"", name, phrase,
                                    t.languages[i], kSourceLanguage);
                return false;
            }
        }
        t.phrases.emplace(phrase, std::move(row));
    }
    // Nothing below rejects the table any more. The current language is kept, but its index is
    // looked up again because the new table may list languages in another order.
    State& s = S();
    s.table = std::move(t);
    s.currentIndex = IndexOf(s.table, s.current);
    // A phrase that the new table lacks too is logged once more.
    s.reportedPhrases.clear();
    ++s.revision;
    // Called last, so the hook already sees the new table, index and revision.
    if (s.changed) s.changed();
    return true;
}

bool Localization::Loaded() { return !S().table.languages.empty(); }

void Localization::SetCurrentLanguage(std::string_view language) {
    State& s = S();
    // Setting the same language again neither raises the revision nor calls the hook.
    if (language == s.current) return;
    s.current = std::string(language);
    s.currentIndex = IndexOf(s.table, language);
    ++s.revision;
    // No warning before a table is loaded: the name is kept, and LoadText looks up its index
    // later.
    if (s.currentIndex < 0 && Loaded())
        Log::Warningf("Localization: no language \"{}\"; texts show in {}", language, kSourceLanguage);
    if (s.changed) s.changed();
}

const std::string& Localization::CurrentLanguage() { return S().current; }
const std::vector<std::string>& Localization::Languages() { return S().table.languages; }
bool Localization::HasLanguage(std::string_view language) { return IndexOf(S().table, language) >= 0; }
bool Localization::HasPhrase(std::string_view phrase) { return S().table.phrases.contains(phrase); }

std::string Localization::Get(std::string_view phrase) { return Get(phrase, S().current); }

std::string Localization::Get(std::string_view phrase, std::string_view language) {
    State& s = S();
    const auto it = s.table.phrases.find(phrase);
    if (it == s.table.phrases.end()) {
        // insert reports true only the first time, so a phrase asked for every frame does not
        // flood the log.
        if (s.reportedPhrases.insert(std::string(phrase)).second)
            Log::Warningf("Localization: no phrase \"{}\"; its name is shown", phrase);
        return std::string(phrase);
    }
    int index = language == s.current ? s.currentIndex : IndexOf(s.table, language);
    // A phrase was found, so a table is loaded and holds the source language: this index cannot be
    // negative.
    if (index < 0) index = IndexOf(s.table, kSourceLanguage);
    return it->second[static_cast<size_t>(index)];
}

std::string Localization::Format(std::string_view phrase, std::span<const std::string> args) {
    return Substitute(Get(phrase), args);
}

// One pass from left to right. Inserted arguments are not scanned again, so a "{1}" inside an
// argument stays as it is.
std::string Localization::Substitute(std::string_view text, std::span<const std::string> args) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            size_t j = i + 1;
            size_t n = 0;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9' && j - i <= 3) n = n * 10 + static_cast<size_t>(text[j++] - '0');
            // A number without an argument stays in the text: with one argument, "{1}" shows as
            // written.
            if (j > i + 1 && j < text.size() && text[j] == '}' && n < args.size()) {
                out += args[n];
                // Stops on the closing brace; the loop's own step then moves past it.
                i = j;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

void Localization::SetNumberWriting(std::string_view language, NumberWriting writing) {
    if (writing.separator.size() > kMostSeparatorBytes) {
        Log::Warningf("Localization: the digit separator of \"{}\" is longer than one character; numbers stay as in {}",
                      language, kSourceLanguage);
        return;
    }
    auto& list = S().numberWritings;
    for (auto& [name, w] : list)
        if (name == language) {
            w = std::move(writing);
            return;
        }
    list.emplace_back(std::string(language), std::move(writing));
}

std::string Localization::FormatNumber(int64_t value, std::string_view language) {
    NumberBuffer buf;
    return std::string(WriteNumber(buf, value, language));
}

std::string Localization::FormatNumber(int64_t value) { return FormatNumber(value, S().current); }

void Localization::FormatNumberInto(std::string& out, int64_t value) {
    NumberBuffer buf;
    const std::string_view written = WriteNumber(buf, value, S().current);
    out.assign(written.data(), written.size());
}

std::string Localization::FormatCountdown(int hours, int minutes, int seconds) {
    // Negative parts show as 0 and nothing is carried over: (1, 5, -2) gives "1 : 05 : 00", and 75
    // seconds stay 75.
    return fmt::format("{} : {:02} : {:02}", std::max(hours, 0), std::max(minutes, 0), std::max(seconds, 0));
}

uint64_t Localization::Revision() { return S().revision; }
// There is one hook: a new one replaces the last, and nullptr turns the calls off.
void Localization::SetChangeHook(void (*hook)()) { S().changed = hook; }

void Localization::Reset() {
    State& s = S();
    s.table = Table{};
    s.current = std::string(kSourceLanguage);
    s.currentIndex = -1;
    s.reportedPhrases.clear();
    // The revision keeps rising instead of starting again at 1, so code comparing it with a
    // remembered value still notices the change. The hook stays in place as well.
    ++s.revision;
    if (s.changed) s.changed();
}

} // namespace eng
