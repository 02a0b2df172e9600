// Clock: the calendar day and the time of day, local to the player.
//
// By default it reads the system's local clock. A session that must repeat itself (a test, a
// scripted run) sets a day instead: from then on the clock stands at that day's noon when it is
// set and moves on with the engine's unscaled time, so the same script at the same frame time
// always sees the same date and time, midnight included (a day of frames later it is the next day).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// A day of the proleptic Gregorian calendar; years 1 to 9999.
struct CalendarDate {
    int year = 1970, month = 1, day = 1;

    /// True for a real day (no 30 February, no year 0).
    bool Valid() const;
    /// 1 for 1 January, up to 365 or 366 for 31 December.
    int DayOfYear() const;
    /// "YYYY-MM-DD".
    std::string ToString() const;
    /// The day `days` later (or earlier, when negative).
    CalendarDate AddDays(int64_t days) const;
    /// Days since 1970-01-01 (negative before).
    int64_t DaysSinceEpoch() const;
    static CalendarDate FromDaysSinceEpoch(int64_t days);
    /// Parses exactly "YYYY-MM-DD"; nullopt and `why` (one short sentence) when it is not a real day.
    static std::optional<CalendarDate> Parse(std::string_view text, std::string* why = nullptr);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    bool operator==(const CalendarDate&) const = default;
};

/// A local moment: the day and the second within it.
struct LocalTime {
    CalendarDate date;
    int hour = 0, minute = 0, second = 0;
    int SecondOfDay() const { return hour * 3600 + minute * 60 + second; }
};

class Clock {
public:
    /// Where a set day's clock stands at the moment it is set: noon, far from either midnight.
    static constexpr int kSetSecondOfDay = 12 * 3600;

    /// Now, in local time: the system's, or the set day's moved on by unscaled time since it was set.
    static LocalTime Now();
    static CalendarDate Today() { return Now().date; }
    /// Stands the clock at `date`, `secondOfDay` seconds past its midnight, from this moment on.
    static void SetDate(const CalendarDate& date, int secondOfDay = kSetSecondOfDay);
    /// True while a set day, not the system clock, is the time.
    static bool IsSet();
    /// Back to the system's local clock (process start, tests).
    static void UseSystemClock();
};

} // namespace eng
