/*
 * Turns a count of local seconds since 1970-01-01 00:00 into a date and a time of day. The count
 * comes from the system clock, or from a set start second plus the unscaled time since then; both
 * are split by the same code at the end of Now(). Date arithmetic goes through day numbers, so
 * AddDays needs no month or leap year rules of its own.
 */
#include "engine/services/Clock.h"

#include <charconv>
#include <ctime>

#include <fmt/format.h>

#include "engine/time/Time.h"

namespace eng {

namespace {
struct SetClock {
    bool set = false;
    int64_t startSecond = 0; // seconds since 1970-01-01 00:00, local, when set
    double startUnscaled = 0.0;
};
SetClock& S() {
    static SetClock s;
    return s;
}

constexpr int64_t kSecondsPerDay = 86400;

// Rounds down, where C++ division rounds towards zero: for -1 and 86400 it gives -1, not 0, so the
// second before 1970 falls on the day before.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
} // namespace

bool CalendarDate::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int CalendarDate::DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool CalendarDate::Valid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int CalendarDate::DayOfYear() const {
    int n = day;
    for (int m = 1; m < month; ++m) n += DaysInMonth(year, m);
    return n;
}

std::string CalendarDate::ToString() const { return fmt::format("{:04}-{:02}-{:02}", year, month, day); }

// Howard Hinnant's days-from-civil: exact for every Gregorian day, no tables, no time zone.
int64_t CalendarDate::DaysSinceEpoch() const {
    // Years run from March here, so a leap day comes last and January and February belong to the
    // year before.
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    // The fraction gives the days before month mp, with March as 0: 31 for April (mp 1), 61 for
    // May (mp 2).
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era is 4 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

CalendarDate CalendarDate::FromDaysSinceEpoch(int64_t z) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // The corrections take leap days out before the division: day 1460, a 29 February, gives 1459
    // / 365 = 3, while 1460 / 365 would already be the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

CalendarDate CalendarDate::AddDays(int64_t days) const { return FromDaysSinceEpoch(DaysSinceEpoch() + days); }

std::optional<CalendarDate> CalendarDate::Parse(std::string_view text, std::string* why) {
    const auto fail = [&](std::string message) -> std::optional<CalendarDate> {
        if (why) *why = std::move(message);
        return std::nullopt;
    };
    const auto digits = [&](size_t from, size_t count, int& out) {
        // Checked by hand because from_chars would accept a minus sign and stop quietly at a
        // letter.
        for (size_t i = from; i < from + count; ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        std::from_chars(text.data() + from, text.data() + from + count, out);
        return true;
    };
    CalendarDate d;
    // The length is tested first, so the fixed positions read after it lie inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(0, 4, d.year) || !digits(5, 2, d.month) ||
        !digits(8, 2, d.day))
        return fail(fmt::format("\"{}\" is not a date written YYYY-MM-DD", text));
    if (d.year < 1) return fail(fmt::format("\"{}\": there is no year 0", text));
    if (d.month < 1 || d.month > 12) return fail(fmt::format("\"{}\": a month is 01 to 12", text));
    // Year and month have passed by now, so only the day can be wrong.
    if (!d.Valid())
        return fail(fmt::format("\"{}\": month {:02} of {} has {} days", text, d.month, d.year, DaysInMonth(d.year, d.month)));
    return d;
}

LocalTime Clock::Now() {
    int64_t second = 0;
    if (S().set) {
        const double elapsed = Time::unscaledTimeAsDouble() - S().startUnscaled;
        // A clock reset under a set day (tests) must not run the day backwards.
        // Frame times such as 1/30 s never sum to a whole second exactly; the slack keeps the
        // second from arriving a frame late.
        second = S().startSecond + (elapsed > 0.0 ? static_cast<int64_t>(elapsed + Time::kSlack) : 0);
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The local fields are counted as if every day had 86400 seconds, so the split below gives
        // the same fields back whatever the time zone.
        const CalendarDate today{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
        second = today.DaysSinceEpoch() * kSecondsPerDay + local.tm_hour * 3600 + local.tm_min * 60 +
                 (local.tm_sec > 59 ? 59 : local.tm_sec); // a leap second reads as the one before it
    }
    const int64_t day = FloorDiv(second, kSecondsPerDay);
    const int64_t inDay = second - day * kSecondsPerDay;
    LocalTime t;
    t.date = CalendarDate::FromDaysSinceEpoch(day);
    t.hour = static_cast<int>(inDay / 3600);
    t.minute = static_cast<int>(inDay / 60 % 60);
    t.second = static_cast<int>(inDay % 60);
    return t;
}

void Clock::SetDate(const CalendarDate& date, int secondOfDay) {
    S().set = true;
    S().startSecond = date.DaysSinceEpoch() * kSecondsPerDay + secondOfDay;
    // Belongs with startSecond: Now() adds the time passed since this reading to it.
    S().startUnscaled = Time::unscaledTimeAsDouble();
}

bool Clock::IsSet() { return S().set; }

void Clock::UseSystemClock() { S() = SetClock{}; }

} // namespace eng
