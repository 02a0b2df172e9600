#include "platform/sdl/LineBreaker.h"

#include <cstdint>
#include <string>

#include "platform/sdl/Utf8Text.h"

namespace platform {

using utf8::Decode;
using utf8::IsMarkOrJoiner;

namespace {

/// Chinese and Japanese are written without spaces: a line may break between any two of their
/// characters, except where the punctuation rules below forbid it.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}
/// Closing punctuation and small kana never start a line; opening brackets never end one.
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kSet = U"、。，．！？：；）」』】〉》〕ー々ゝゞぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ・…‥％,.!?:;)]}%";
    return kSet.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kSet = U"（「『【〈《〔([{";
    return kSet.find(c) != std::u32string_view::npos;
}
bool IsBreakSpace(char32_t c) { return c == ' ' || c == 0x3000; } // a no-break space holds its neighbours

} // namespace

void LineBreaker::Break(std::string_view para, int wrapPx, Measure& measure, std::vector<std::string_view>& lines) {
    if (wrapPx <= 0 || measure.Width(para) <= static_cast<float>(wrapPx)) {
        lines.push_back(para);
        return;
    }
    // Where a line may end, and where the next one then starts (past the spaces it broke at).
    breaks_.clear();
    char32_t prev = 0;
    for (size_t i = 0; i < para.size();) {
        char32_t cp;
        const size_t len = Decode(para, i, cp);
        if (IsBreakSpace(cp)) {
            size_t j = i + len;
            for (char32_t next; j < para.size();) {
                const size_t l = Decode(para, j, next);
                if (!IsBreakSpace(next)) break;
                j += l;
            }
            if (i > 0 && j < para.size()) breaks_.push_back({i, j});
            prev = ' ';
            i = j;
            continue;
        }
        if (i > 0 && prev != ' ' && (IsCjk(cp) || IsCjk(prev)) && !NoLineStart(cp) && !NoLineEnd(prev) &&
            !IsMarkOrJoiner(cp))
            breaks_.push_back({i, i});
        prev = cp;
        i += len;
    }
    breaks_.push_back({para.size(), para.size()});
    // Greedy: each line takes as much as fits. Lines are shaped whole, so joined scripts and
    // kerning measure as they will be drawn.
    size_t lineStart = 0, k = 0;
    while (lineStart < para.size()) {
        while (breaks_[k].first <= lineStart) ++k;
        size_t best = SIZE_MAX;
        for (; k < breaks_.size(); ++k) {
            const std::string_view candidate = para.substr(lineStart, breaks_[k].first - lineStart);
            if (measure.Width(candidate) > static_cast<float>(wrapPx)) break;
            best = k;
        }
        if (best == SIZE_MAX) {
            // One word wider than the box (an address, a long compound): it is cut where it must be.
            const size_t cut = CutLongWord(para, lineStart, breaks_[k].first, wrapPx, measure);
            lines.push_back(para.substr(lineStart, cut - lineStart));
            lineStart = cut == breaks_[k].first ? breaks_[k].second : cut;
            continue;
        }
        lines.push_back(para.substr(lineStart, breaks_[best].first - lineStart));
        lineStart = breaks_[best].second;
        k = best + 1;
    }
}

size_t LineBreaker::CutLongWord(std::string_view para, size_t start, size_t end, int wrapPx, Measure& measure) {
    // The longest piece that fits, ending between two characters (never before a mark or joiner,
    // which belong to the character before them); in an address, after its last '/', '.', '-',
    // '_', '?', '&', '=' or '@' within that piece, so that its parts stay readable.
    size_t fits = 0, afterPunct = 0;
    for (size_t i = start; i < end;) {
        char32_t cp;
        size_t next = i + Decode(para, i, cp);
        while (next < end) {
            char32_t mark;
            const size_t len = Decode(para, next, mark);
            if (!IsMarkOrJoiner(mark)) break;
            next += len;
        }
        if (fits != 0 && measure.Width(para.substr(start, next - start)) > static_cast<float>(wrapPx)) break;
        fits = next;
        if (std::u32string_view(U"/.-_?&=@").find(cp) != std::u32string_view::npos && next < end) afterPunct = next;
        i = next;
    }
    // A piece cut after punctuation must still fill half the line, or the line looks broken.
    if (afterPunct > start && (afterPunct - start) * 2 >= fits - start) return afterPunct;
    return fits; // at least one character, so the text always moves on
}

} // namespace platform
