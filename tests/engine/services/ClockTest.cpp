// The calendar day: which dates exist, their day of the year across leap years and year ends, and
// a set day that moves on with the frames, across midnight, the same way every run.
#include "engine/services/Clock.h"

#include <string>

#include "tests/EngineFixture.h"

namespace {
// Gives the test that runs frames a started engine. The parsing and arithmetic tests are plain
// TESTs, as a CalendarDate needs no engine.
class ClockTest : public EngineTest {};

eng::CalendarDate D(int y, int m, int d) { return {y, m, d}; }
} // namespace

TEST(CalendarDateParse, OnlyRealDaysWrittenYYYYMMDD) {
    struct Case {
        const char* text;
        bool ok;
        const char* why; // part of the refusal
    };
    // 2000 is a leap year and 1900 is not, as a century year must divide by 400. The last two
    // cases have ten characters with dashes in the right places, so a number parser that takes a
    // sign would let them through.
    const Case cases[] = {
        {"2026-06-01", true, ""},         {"2024-02-29", true, ""},          {"2000-02-29", true, ""},
        {"0001-01-01", true, ""},         {"9999-12-31", true, ""},          {"2026-02-30", false, "has 28 days"},
        {"2023-02-29", false, "has 28 days"}, {"1900-02-29", false, "has 28 days"}, {"2026-04-31", false, "has 30 days"},
        {"2026-13-01", false, "01 to 12"}, {"2026-00-10", false, "01 to 12"},  {"2026-01-00", false, "has 31 days"},
        {"0000-01-01", false, "no year 0"}, {"abcd-ef-gh", false, "YYYY-MM-DD"}, {"2026-6-1", false, "YYYY-MM-DD"},
        {"2026/06/01", false, "YYYY-MM-DD"}, {"", false, "YYYY-MM-DD"},         {"2026-06-01x", false, "YYYY-MM-DD"},
        {"+026-06-01", false, "YYYY-MM-DD"}, {"2026-06--1", false, "YYYY-MM-DD"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto date = eng::CalendarDate::Parse(c.text, &why);
        EXPECT_EQ(date.has_value(), c.ok) << c.text;
        // An accepted text must come back unchanged, so the leading zeros of year 0001 have to
        // survive.
        if (c.ok) EXPECT_EQ(date->ToString(), c.text);
        else EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
    }
}

TEST(CalendarDate, DayOfYearAndDayArithmeticAcrossYearEndsAndLeapDays) {
    EXPECT_EQ(D(2026, 1, 1).DayOfYear(), 1);
    EXPECT_EQ(D(2026, 12, 31).DayOfYear(), 365);
    EXPECT_EQ(D(2024, 12, 31).DayOfYear(), 366);
    // 31 + 29 + 1 = 61, one more than in a common year.
    EXPECT_EQ(D(2024, 3, 1).DayOfYear(), 61);
    EXPECT_EQ(D(2026, 6, 1).DayOfYear(), 152);
    EXPECT_EQ(D(2026, 12, 31).AddDays(1), D(2027, 1, 1));
    EXPECT_EQ(D(2024, 2, 28).AddDays(1), D(2024, 2, 29));
    EXPECT_EQ(D(2023, 2, 28).AddDays(1), D(2023, 3, 1));
    EXPECT_EQ(D(2027, 1, 1).AddDays(-1), D(2026, 12, 31));
    EXPECT_EQ(D(1970, 1, 1).DaysSinceEpoch(), 0);
    // Days before 1970 count down from zero, so the conversion must not round towards zero.
    EXPECT_EQ(D(1969, 12, 31).DaysSinceEpoch(), -1);
    // Every day of four centuries round-trips through its day number.
    for (int64_t n = D(1900, 1, 1).DaysSinceEpoch(); n < D(2300, 1, 1).DaysSinceEpoch(); ++n) {
        const eng::CalendarDate d = eng::CalendarDate::FromDaysSinceEpoch(n);
        // The round trip alone could miss a date such as February 30 that maps back to the same
        // number. ASSERT stops at the first wrong day instead of reporting up to 146,097 of them.
        ASSERT_TRUE(d.Valid()) << n;
        ASSERT_EQ(d.DaysSinceEpoch(), n) << d.ToString();
    }
}

TEST_F(ClockTest, ASetDayStartsAtNoonAndMovesOnWithTheFramesIntoTheNextDay) {
    eng::Clock::SetDate(D(2026, 12, 31));
    ASSERT_TRUE(eng::Clock::IsSet());
    eng::LocalTime t = eng::Clock::Now();
    EXPECT_EQ(t.date, D(2026, 12, 31));
    EXPECT_EQ(t.SecondOfDay(), eng::Clock::kSetSecondOfDay);
    Frames(90, 1.0 / 30.0); // three seconds
    t = eng::Clock::Now();
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 3);
    // Unscaled: a paused game still sees the time of day go on.
    eng::Time::SetTimeScale(0.0f);
    // Sixty frames of the default length add one second, from 3 to 4, although the time scale is
    // 0.
    Frames(60);
    EXPECT_EQ(eng::Clock::Now().second, 4);
    eng::Time::SetTimeScale(1.0f);

    // Second 86,399 is the last of the day, so one more second must turn the day, the month and
    // the year together.
    eng::Clock::SetDate(D(2026, 12, 31), 23 * 3600 + 59 * 60 + 59);
    Frames(60);
    t = eng::Clock::Now();
    EXPECT_EQ(t.date, D(2027, 1, 1));
    EXPECT_EQ(t.SecondOfDay(), 0);

    // The real date differs from run to run, so validity is all that can be checked. This also
    // keeps the set day from reaching later tests.
    eng::Clock::UseSystemClock();
    EXPECT_FALSE(eng::Clock::IsSet());
    EXPECT_TRUE(eng::Clock::Today().Valid());
}
