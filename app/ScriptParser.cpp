/*
 * Turns one script line into a typed command in stages: the comment is cut off, the rest is split
 * into tokens, and the first token picks the branch that checks the token count and converts the
 * arguments. Tokens remember their offset in the comment-free line, so free-text arguments can be
 * taken from the line itself with their inner spacing intact. A rejected line leaves through Fail
 * as a ScriptError, so the caller never gets a half-filled command. Nothing is kept between calls,
 * but scene arguments are resolved against the engine's current build list, so the same line can
 * give a different result once other scenes are registered.
 */
#include "app/ScriptParser.h"

#include "app/ParseDouble.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "engine/object/SceneManager.h"
#include "engine/ui/Widgets.h"

namespace {

// The text has its quotes removed and escapes resolved, so its length can differ from the source;
// use the offset, not the text, to get back to the line.
struct Token {
    std::string text;
    // For a quoted token this is the position of the opening quote.
    size_t begin = 0; // offset in the comment-free line
    // Keeps "2" apart from 2: numbers, dates and command names refuse a quoted token, and `scene`
    // takes a quoted one as a name.
    bool quoted = false;
};

// FailUsage finds a row by exact match with the command word in Parse. A command without a row
// would be reported as unknown when its arguments are wrong.
struct Usage {
    std::string_view command;
    std::string_view form;
};

// The order here is the order of the usage text.
constexpr Usage kUsages[] = {
    {"scene", "scene NAME|INDEX"},
    {"wait", "wait SECONDS"},
    {"frames", "frames N"},
    {"press", "press X Y"},
    {"release", "release X Y"},
    {"tap", "tap X Y"},
    {"swipe", "swipe up|down|left|right"},
    {"key", "key up|down|left|right|back|pause"},
    {"click", "click NAME"},
    {"prefs", "prefs set KEY int|float|string VALUE | prefs delete-all"},
    {"ads", "ads fill on|off | ads reward | ads close"},
    {"screenshot", "screenshot PATH"},
    {"dump", "dump"},
    {"date", "date YYYY-MM-DD"},
};

// A day of game time; far more than any session needs, and small enough to count in frames.
constexpr double kMaxWaitSeconds = 86400.0;

[[noreturn]] void Fail(int line, const std::string& message) { throw ScriptError(line, message); }

[[noreturn]] void FailUsage(int line, std::string_view command) {
    for (const Usage& u : kUsages)
        if (u.command == command) Fail(line, fmt::format("usage: {}", u.form));
    Fail(line, fmt::format("unknown command \"{}\"", command));
}

// Cuts the line at the first `#` that is not inside double quotes.
std::string_view StripComment(std::string_view text) {
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside quotes a backslash hides the next character, so in "a\"#b" the escaped quote does
        // not end the name and the # stays part of it. Outside quotes a backslash is an ordinary
        // character.
        if (quoted && c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (c == '#' && !quoted) return text.substr(0, i);
    }
    return text;
}

// Counting \r as space lets lines with Windows endings parse without a stray character on the last
// token.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A quote opens a quoted token only at the start of a word; within a plain word, quotes and
// backslashes are kept literally. An empty pair of quotes still yields a token, with empty text,
// so it counts as an argument.
std::vector<Token> Tokenize(std::string_view text, int line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            ++i;
            continue;
        }
        Token t;
        t.begin = i;
        if (text[i] != '"') {
            while (i < text.size() && !IsSpace(text[i])) t.text += text[i++];
            out.push_back(std::move(t));
            continue;
        }
        t.quoted = true;
        ++i;
        bool closed = false;
        while (i < text.size()) {
            const char c = text[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            // The escaped character is taken as it is, whichever it is: \n gives the letter n. A
            // backslash at the very end of the line is kept as text, and the line then fails as
            // unclosed.
            if (c == '\\' && i < text.size()) {
                t.text += text[i++];
                continue;
            }
            t.text += c;
        }
        if (!closed) Fail(line, "a quoted name is not closed");
        // Without this check, "a"b would quietly split into two arguments.
        if (i < text.size() && !IsSpace(text[i])) Fail(line, "a quoted name must be followed by a space");
        out.push_back(std::move(t));
    }
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Everything from token `first` on: one quoted token, or the plain rest of the line.
std::string RestOfLine(std::string_view text, const std::vector<Token>& tokens, size_t first, int line) {
    // Callers must have checked that token `first` exists. For plain text the slice keeps inner
    // runs of spaces, so `click Play  Now` looks for a name with both spaces in it.
    const Token& t = tokens[first];
    if (!t.quoted) return std::string(Trim(text.substr(t.begin)));
    if (tokens.size() != first + 1) Fail(line, "unexpected text after a quoted name");
    return t.text;
}

// Infinity and NaN are refused here because the callers' range checks rely on it: each comparison
// with NaN is false, so NaN would pass as in range.
double ParseNumber(const Token& t, std::string_view what, int line) {
    double v = 0.0;
    if (t.quoted || !ParseDouble(t.text, v) || !std::isfinite(v))
        Fail(line, fmt::format("{} must be a number, not \"{}\"", what, t.text));
    return v;
}

// Both limits are inclusive. The whole token has to be consumed, so 12x and 1.5 fail, as does a
// leading plus sign; a value too large for 64 bits fails through the error code.
int64_t ParseInteger(const Token& t, std::string_view what, int64_t lo, int64_t hi, int line) {
    int64_t v = 0;
    const char* end = t.text.data() + t.text.size();
    const auto [ptr, ec] = std::from_chars(t.text.data(), end, v);
    if (t.quoted || ec != std::errc() || ptr != end || v < lo || v > hi)
        Fail(line, fmt::format("{} must be a whole number from {} to {}, not \"{}\"", what, lo, hi, t.text));
    return v;
}

// Needs three tokens. The canvas edges themselves are accepted, and the check runs on the doubles
// before they are narrowed to float.
eng::Vec2 ParsePoint(const std::vector<Token>& tk, int line) {
    const double x = ParseNumber(tk[1], "X", line), y = ParseNumber(tk[2], "Y", line);
    if (x < 0.0 || x > eng::Canvas::kWidth || y < 0.0 || y > eng::Canvas::kHeight)
        Fail(line, fmt::format("({}, {}) is outside the {} x {} canvas", tk[1].text, tk[2].text, eng::Canvas::kWidth,
                               eng::Canvas::kHeight));
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Gives text such as 0 "A", 1 "B" for the error messages of `scene`.
std::string BuildList() {
    std::string out;
    for (int i = 0; i < eng::SceneManager::SceneCount(); ++i)
        out += fmt::format("{}{} \"{}\"", i ? ", " : "", i, eng::SceneManager::SceneNameAt(i));
    return out.empty() ? "none" : out;
}

// An unquoted argument made of digits alone is a build position, so a scene whose name is a number
// has to be quoted. `scene 007` means position 7, while `scene 1 2` contains a space and is looked
// up as a name.
int ParseScene(std::string_view text, const std::vector<Token>& tk, int line) {
    const std::string name = RestOfLine(text, tk, 1, line);
    const bool digits = !tk[1].quoted && name.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        const int count = eng::SceneManager::SceneCount();
        int index = -1;
        const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
        // With digits only, the index cannot be negative; a number too big for int is caught by
        // the error code and gets the same message.
        if (ec != std::errc() || ptr != name.data() + name.size() || index >= count)
            Fail(line, fmt::format("there is no scene at build position {} (the build list: {})", name, BuildList()));
        return index;
    }
    const int index = eng::SceneManager::BuildIndexOf(name);
    if (index < 0) Fail(line, fmt::format("unknown scene \"{}\" (the build list: {})", name, BuildList()));
    return index;
}

// Expects at least five tokens, with the type in the fourth. The string case comes before the
// exact count check because its value may span several words: `string a b` stores "a b", while
// `int 1 2` is a usage error.
eng::PrefValue ParsePrefValue(std::string_view text, const std::vector<Token>& tk, int line) {
    const std::string& type = tk[3].text;
    if (type == "string") return eng::PrefValue(std::in_place_type<std::string>, RestOfLine(text, tk, 4, line));
    if (tk.size() != 5) FailUsage(line, "prefs");
    if (type == "int") {
        constexpr auto lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
        return eng::PrefValue(static_cast<int32_t>(ParseInteger(tk[4], "an int value", lo, hi, line)));
    }
    if (type == "float") {
        const double v = ParseNumber(tk[4], "a float value", line);
        // Checked before the cast because converting a double beyond float's range is undefined;
        // 1e39 stops here.
        if (std::fabs(v) > std::numeric_limits<float>::max())
            Fail(line, fmt::format("{} does not fit in a float", tk[4].text));
        return eng::PrefValue(static_cast<float>(v));
    }
    Fail(line, fmt::format("the type of a preference is int, float or string, not \"{}\"", type));
}

std::optional<eng::Key> KeyNamed(std::string_view name) {
    using eng::Key;
    if (name == "up") return Key::Up;
    if (name == "down") return Key::Down;
    if (name == "left") return Key::Left;
    if (name == "right") return Key::Right;
    if (name == "back") return Key::Back;
    if (name == "pause") return Key::Pause;
    return std::nullopt;
}

// Y grows upward, matching the bottom-left origin of script points, so up is +1.
std::optional<eng::Vec2> DirectionNamed(std::string_view name) {
    if (name == "up") return eng::Vec2(0, 1);
    if (name == "down") return eng::Vec2(0, -1);
    if (name == "left") return eng::Vec2(-1, 0);
    if (name == "right") return eng::Vec2(1, 0);
    return std::nullopt;
}

} // namespace

// Offsets in the tokens index the stripped text, so the helpers must be given `text` and not
// `rawText`.
std::optional<ScriptCommand> ScriptParser::Parse(std::string_view rawText, int line) {
    const std::string_view text = StripComment(rawText);
    const std::vector<Token> tk = Tokenize(text, line);
    if (tk.empty()) return std::nullopt;

    ScriptCommand c;
    c.line = line;
    const std::string& name = tk[0].text;
    const size_t n = tk.size();
    // Turns a wrong argument shape into the usage line of the current command. Each branch calls
    // it before reading tk[1] or later tokens, which is what keeps those accesses in bounds.
    const auto need = [&](bool ok) {
        if (!ok) FailUsage(line, name);
    };
    if (tk[0].quoted) Fail(line, fmt::format("unknown command \"{}\"", name));

    if (name == "scene") {
        need(n >= 2);
        c.op = ScriptOp::Scene;
        c.sceneIndex = ParseScene(text, tk, line);
    } else if (name == "wait") {
        need(n == 2);
        c.op = ScriptOp::Wait;
        c.seconds = ParseNumber(tk[1], "SECONDS", line);
        if (c.seconds < 0.0) Fail(line, "SECONDS must not be negative");
        if (c.seconds > kMaxWaitSeconds) Fail(line, fmt::format("SECONDS must be at most {}", kMaxWaitSeconds));
    } else if (name == "frames") {
        need(n == 2);
        c.op = ScriptOp::Frames;
        // The upper limit equals ScriptInterpreter::kMaxFrames; keep the two in step.
        c.frames = ParseInteger(tk[1], "N", 0, std::numeric_limits<int32_t>::max(), line);
    } else if (name == "press" || name == "release" || name == "tap") {
        need(n == 3);
        c.op = name == "press" ? ScriptOp::Press : name == "release" ? ScriptOp::Release : ScriptOp::Tap;
        c.point = ParsePoint(tk, line);
    } else if (name == "swipe") {
        need(n == 2);
        const auto d = DirectionNamed(tk[1].text);
        need(d.has_value());
        c.op = ScriptOp::Swipe;
        c.direction = *d;
    } else if (name == "key") {
        need(n == 2);
        const auto k = KeyNamed(tk[1].text);
        need(k.has_value());
        c.op = ScriptOp::Key;
        c.key = *k;
    } else if (name == "click") {
        need(n >= 2);
        c.op = ScriptOp::Click;
        c.text = RestOfLine(text, tk, 1, line);
    } else if (name == "prefs") {
        need(n >= 2);
        if (tk[1].text == "delete-all") {
            need(n == 2);
            c.op = ScriptOp::PrefsDeleteAll;
        } else {
            need(tk[1].text == "set" && n >= 5);
            c.op = ScriptOp::PrefsSet;
            // The key is a single token, so one with spaces needs quotes. The key goes into `text`
            // and the setting into `value`.
            c.text = tk[2].text;
            if (c.text.empty()) Fail(line, "a preference key must not be empty");
            c.value = ParsePrefValue(text, tk, line);
        }
    } else if (name == "ads") {
        need(n >= 2);
        const std::string& what = tk[1].text;
        if (what == "fill") {
            need(n == 3 && (tk[2].text == "on" || tk[2].text == "off"));
            c.op = ScriptOp::AdsFill;
            c.on = tk[2].text == "on";
        } else {
            need(n == 2 && (what == "reward" || what == "close"));
            c.op = what == "reward" ? ScriptOp::AdsReward : ScriptOp::AdsClose;
        }
    } else if (name == "screenshot") {
        need(n >= 2);
        c.op = ScriptOp::Screenshot;
        c.text = RestOfLine(text, tk, 1, line);
    } else if (name == "dump") {
        need(n == 1);
        c.op = ScriptOp::Dump;
    } else if (name == "date") {
        need(n == 2);
        std::string why;
        const auto date = eng::CalendarDate::Parse(tk[1].text, &why);
        // A quoted date is refused even if it parses; with no reason from the parser, the message
        // about quoting is used.
        if (tk[1].quoted || !date) Fail(line, fmt::format("{} (usage: date YYYY-MM-DD)", why.empty() ? "a date is not quoted" : why));
        c.op = ScriptOp::Date;
        c.date = *date;
    } else {
        // Command words are matched exactly, so `Dump` ends up here.
        Fail(line, fmt::format("unknown command \"{}\"", name));
    }
    return c;
}

std::string ScriptParser::CommandSummary() {
    std::string out;
    for (const Usage& u : kUsages) out += fmt::format("  {}\n", u.form);
    return out;
}
