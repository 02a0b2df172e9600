#include "platform/sdl/RenderScale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <fmt/format.h>

namespace platform {

std::optional<RenderScaleChoice> ParseRenderScale(std::string_view text, std::string* error) {
    if (text == "auto") return RenderScaleChoice{true, 1.0f};
    // strtod over a copy (the browser's library has no floating from_chars); the game never
    // changes the C locale, so the point is '.'. Hexadecimal and leading signs or spaces are not
    // numbers a person writes here; NaN fails the range test.
    if (!text.empty() && !std::isspace(static_cast<unsigned char>(text[0])) && text[0] != '+' &&
        text.find_first_of("xXpP") == std::string_view::npos) {
        const std::string copy(text);
        char* end = nullptr;
        const double value = std::strtod(copy.c_str(), &end);
        if (end == copy.c_str() + copy.size() && value >= 0.5 && value <= 1.0)
            return RenderScaleChoice{false, static_cast<float>(value)};
    }
    if (error) *error = fmt::format("a render scale is auto or a number from 0.5 to 1, not \"{}\"", text);
    return std::nullopt;
}

RenderScaleController::RenderScaleController(double budgetMs, float start) : budget_(budgetMs) {
    // Start at the largest level not above `start`.
    while (level_ + 1 < static_cast<int>(kLevels.size()) && kLevels[static_cast<size_t>(level_)] > start + 1e-4f)
        ++level_;
    nextHold_.fill(kHoldWindows);
    heldUntil_.fill(-1);
    upAt_.fill(-1000);
}

void RenderScaleController::Step(int to) {
    const auto from = static_cast<size_t>(level_);
    if (to > level_) {
        // Down soon after coming up to this level: it does not hold, so keep away from it a while.
        if (windows_ - upAt_[from] <= kProbationWindows) {
            heldUntil_[from] = windows_ + nextHold_[from];
            nextHold_[from] = std::min(nextHold_[from] * 2, kMaxHoldWindows);
        }
    } else {
        upAt_[static_cast<size_t>(to)] = windows_;
    }
    level_ = to;
    ++changes_;
    settle_ = 1;
    upRun_ = 0;
}

float RenderScaleController::EndWindow(bool late, bool roomToGrow) {
    ++windows_;
    if (settle_ > 0) {
        --settle_;
        return scale();
    }
    const int last = static_cast<int>(kLevels.size()) - 1;
    if (late) {
        upRun_ = 0;
        if (level_ < last) Step(level_ + 1);
        return scale();
    }
    if (level_ == 0) return scale();
    upRun_ = roomToGrow ? upRun_ + 1 : 0;
    if (upRun_ >= kUpWindows && windows_ >= heldUntil_[static_cast<size_t>(level_ - 1)]) Step(level_ - 1);
    return scale();
}

float RenderScaleController::AddFrame(double milliseconds) {
    sum_ += std::max(milliseconds, 0.0);
    if (++frames_ < kWindowFrames) return scale();
    const double mean = sum_ / frames_;
    frames_ = 0;
    sum_ = 0.0;
    bool roomToGrow = false;
    if (level_ > 0) {
        const float now = scale(), up = kLevels[static_cast<size_t>(level_ - 1)];
        const double pixels = static_cast<double>(up * up) / static_cast<double>(now * now);
        const double predicted = mean * (kFixedShare + (1.0 - kFixedShare) * pixels);
        roomToGrow = predicted < budget_ * kUpShare;
    }
    return EndWindow(mean > budget_ * kDownShare, roomToGrow);
}

float RenderScaleController::AddPacedFrame(double intervalMs) {
    if (intervalMs > budget_ * kLateShare) ++late_;
    if (++frames_ < kWindowFrames) return scale();
    const int late = late_;
    frames_ = 0;
    late_ = 0;
    sum_ = 0.0;
    return EndWindow(late > kLateFrames, late == 0);
}

} // namespace platform
