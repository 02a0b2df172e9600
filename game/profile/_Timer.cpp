#include "game/profile/_Timer.h"

#include "engine/services/Clock.h"
#include "engine/services/Localization.h"

_Timer::_Timer() { Expose(kUpdateTimer, &_Timer::UpdateTimer); }

void _Timer::OnEnable() {
    const eng::LocalTime now = eng::Clock::Now();
    hours = now.hour;
    mints = now.minute;
    seconds = now.second;
    midnight_ = false;
    if (eng::Text* t = timerText.Get()) t->text = TimeLeft(hours, mints, seconds);
    InvokeRepeating(kUpdateTimer, 1.0f, 1.0f);
}

void _Timer::OnDisable() { CancelInvoke(kUpdateTimer); }

std::string _Timer::TimeLeft(int32_t h, int32_t m, int32_t s) {
    constexpr int32_t kDay = 24 * 3600;
    int32_t left = kDay - ((h * 3600 + m * 60 + s) % kDay + kDay) % kDay;
    if (left == kDay) left = 0; // exactly midnight: the new word is here
    return eng::Localization::FormatCountdown(left / 3600, left / 60 % 60, left % 60);
}

void _Timer::UpdateTimer() {
    // Counted down to midnight, the count stays at "0 : 00 : 00" until the panel makes way for the
    // new word; it never starts on the next day's 23 : 59 : 59.
    if (midnight_) return;
    if (++seconds >= 60) {
        seconds = 0;
        if (++mints >= 60) {
            mints = 0;
            if (++hours >= 24) {
                hours = 0;
                midnight_ = true;
            }
        }
    }
    if (eng::Text* t = timerText.Get()) t->text = TimeLeft(hours, mints, seconds);
}
