// Utf8Text: the UTF-8 handling in front of text shaping. Player-visible text comes from data files,
// translations and downloads, so it is decoded strictly and cleaned before raqm and FriBidi see it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

/// What a byte that starts no valid sequence becomes.
inline constexpr char32_t kReplacement = 0xFFFD;
/// Longer texts are cut. The longest the game shows is a downloaded privacy policy, read by
/// scrolling: 64 Ki code points is some fifteen pages of it, laid out once in a few milliseconds.
inline constexpr size_t kMaxCodePoints = 65536;

/// Decodes one code point at s[i] (strict: no overlongs, no surrogates, nothing past U+10FFFF).
/// Returns the bytes used (at least 1); cp is U+FFFD for a byte that starts no valid sequence.
size_t Decode(std::string_view s, size_t i, char32_t& cp);
/// Appends `cp` (a valid code point) encoded as UTF-8.
void Append(std::string& s, char32_t cp);
/// Valid UTF-8 with the controls removed (tabs become spaces, newlines too unless kept), at most
/// kMaxCodePoints code points, so the shaper only ever sees clean text.
void Sanitize(std::string_view in, std::string& out, bool keepNewlines);
/// Combining marks and joiners must stay in the face of the letter they belong to, or HarfBuzz
/// cannot attach them. A table of the ranges our nine languages use, not all of Unicode.
bool IsMarkOrJoiner(char32_t c);
/// Spaces of any width, which take the face of the text around them.
bool IsSpace(char32_t c);

} // namespace platform::utf8
