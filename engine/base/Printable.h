// Printable: text from outside the game (a setting, a server's answer, a key of a downloaded
// document) as it may be written to the log. A log line is read on a terminal: a line break would
// forge a line of its own and an escape sequence would drive the terminal, so control characters
// (C0, DEL and the C1 range in UTF-8) are written as '?', and very long text is cut.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

std::string Printable(std::string_view text, size_t maxShown = 200);

} // namespace eng
