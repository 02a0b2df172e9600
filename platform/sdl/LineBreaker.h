// LineBreaker: where the lines of a paragraph end when it must fit a width. Lines break at spaces
// and between Chinese and Japanese characters where their punctuation allows; a word wider than the
// whole line is cut inside (after an address's punctuation where it can). Each candidate line is
// measured whole by the caller, so joined scripts and kerning measure as they will be drawn.
#pragma once
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class LineBreaker {
public:
    /// The width of a piece of text drawn as one line, in the caller's pixels.
    class Measure {
    public:
        virtual float Width(std::string_view piece) = 0;

    protected:
        ~Measure() = default;
    };

    /// Appends to `lines` the lines of `para` (sanitised UTF-8 without '\n') no wider than
    /// `wrapPx`, or all of it as one line when `wrapPx` is 0 or it fits.
    void Break(std::string_view para, int wrapPx, Measure& measure, std::vector<std::string_view>& lines);

private:
    /// Where a line holding the start of the overlong word para[start, end) ends.
    static size_t CutLongWord(std::string_view para, size_t start, size_t end, int wrapPx, Measure& measure);

    std::vector<std::pair<size_t, size_t>> breaks_; // where a line may end and the next start; reused
};

} // namespace platform
