/*
 * Decodes, filters and re-encodes UTF-8 one code point at a time. Sanitize ties the steps
 * together: Decode reports how many bytes it used, which moves the index on, and Append writes
 * what passes the filter, so a malformed byte comes out as an encoded U+FFFD. The functions share
 * no state.
 */
#include "platform/sdl/Utf8Text.h"

namespace platform::utf8 {

// i must be below s.size(), since the first byte is read at once.
size_t Decode(std::string_view s, size_t i, char32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char b0 = b(0);
    const size_t left = s.size() - i;
    cp = kReplacement;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t len = 0;
    // These bound the second byte. After E0 it must reach A0, or the value would fit in two bytes;
    // after ED it must stop at 9F, or the result would be a surrogate. F0 and F4 narrow it
    // likewise.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 1;
    }
    if (left < 2 || b(1) < lo || b(1) > hi) return 1;
    char32_t v = b0 & (0xFF >> (len + 1));
    v = (v << 6) | (b(1) & 0x3F);
    for (size_t k = 2; k < len; ++k) {
        if (k >= left || (b(k) & 0xC0) != 0x80) return k; // a truncated sequence is one bad character
        v = (v << 6) | (b(k) & 0x3F);
    }
    cp = v;
    return len;
}

void Append(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
        return;
    }
    const int extra = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
    // U+20AC has extra = 2: 0xFF00 >> 3 leaves E0 in the low byte and 0x20AC >> 12 adds 2, so E2
    // comes first, then 82 and AC.
    s += static_cast<char>(((0xFF00 >> (extra + 1)) & 0xFF) | (cp >> (6 * extra))); // 110xxxxx, 1110xxxx, 11110xxx
    for (int k = extra - 1; k >= 0; --k) s += static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F));
}

void Sanitize(std::string_view in, std::string& out, bool keepNewlines) {
    out.clear();
    size_t count = 0;
    for (size_t i = 0; i < in.size() && count < kMaxCodePoints;) {
        char32_t cp;
        i += Decode(in, i, cp);
        // A carriage return is dropped below, so CR LF counts as one character.
        if (cp == '\n') cp = keepNewlines ? '\n' : ' ';
        else if (cp == '\t') cp = ' ';
        else if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
        Append(out, cp);
        ++count;
    }
}

bool IsMarkOrJoiner(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0610 && c <= 0x061A) ||
           (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED) ||
           (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) || (c >= 0x0951 && c <= 0x0957) ||
           (c >= 0x0962 && c <= 0x0963) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0x3099 && c <= 0x309A) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool IsSpace(char32_t c) { return c == ' ' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A); }

} // namespace platform::utf8
