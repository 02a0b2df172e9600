#include "engine/base/Printable.h"

namespace eng {

std::string Printable(std::string_view text, size_t maxShown) {
    const std::string_view shown = text.substr(0, maxShown);
    std::string out;
    out.reserve(shown.size() + 3);
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto c = static_cast<unsigned char>(shown[i]);
        // U+0080..U+009F in UTF-8: 0xC2 followed by 0x80..0x9F (0x9B opens an escape sequence).
        if (c == 0xC2 && i + 1 < shown.size()) {
            const auto next = static_cast<unsigned char>(shown[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                out += '?';
                ++i;
                continue;
            }
        }
        out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    }
    if (text.size() > maxShown) out += "...";
    return out;
}

} // namespace eng
