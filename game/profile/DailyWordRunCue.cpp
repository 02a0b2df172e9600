#include "game/profile/DailyWordRunCue.h"

#include "game/profile/daily_challenge_check.h"

void DailyWordRunCue::Start() {
    if (daily_challenge_check* check = daily_challenge_check::instance.Get()) check->CallStart();
}
