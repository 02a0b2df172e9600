// ParseDouble: a whole string read as a double the way std::from_chars reads it: no leading space
// or '+', no hexadecimal, nothing left over. The browser build's library (emscripten 3.1.6's
// libc++) has from_chars for integers only; there the same rules are kept over strtod (the game
// never changes the C locale, so the decimal point is always '.').
#pragma once
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
#include <cctype>
#include <cerrno>
#include <cstdlib>
#endif

/// True and `out` set when all of `s` is one number (it may be inf or nan: callers check that).
inline bool ParseDouble(std::string_view s, double& out) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0])) || s[0] == '+') return false;
    if (s.find_first_of("xXpP") != std::string_view::npos) return false;
    const std::string text(s);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE) return false;
    out = v;
    return true;
#else
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
#endif
}
