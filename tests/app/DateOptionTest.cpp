// The day a session runs on: `--date` for the whole session, `date` lines within a script, both
// refusing days that do not exist; headless sessions without either run on one fixed day.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/ScriptInterpreter.h"
#include "app/ScriptParser.h"
#include "engine/services/Clock.h"
#include "tests/game/GameFixture.h"

namespace {

// Copies the braced list into a vector that outlives the ParseOptions call. An empty result means
// the arguments were refused, with the reason left in error.
std::optional<HeadlessOptions> Options(std::initializer_list<std::string_view> args, std::string& error) {
    const std::vector<std::string_view> v(args);
    return HeadlessRunner::ParseOptions(v, error);
}

// Has its own suite name because GoogleTest does not let TEST and TEST_F share one, and
// DateCommand holds a plain TEST.
class DateCommandTest : public GameTest {};

} // namespace

TEST(DateOption, TakesARealDayAndRefusesTheRest) {
    std::string error;
    auto o = Options({"--headless", "--date", "2024-02-29"}, error);
    ASSERT_TRUE(o) << error;
    ASSERT_TRUE(o->date);
    EXPECT_EQ(o->date->ToString(), "2024-02-29");
    // Leaving the option out is no error: parsing succeeds and the date stays empty.
    EXPECT_FALSE(Options({"--headless"}, error)->date);

    // In turn: a well-formed day that February lacks, a word, the year zero, and a month and day
    // without their leading zeros.
    for (const char* bad : {"2026-02-30", "tomorrow", "0000-05-05", "2026-1-1"}) {
        // Cleared so that the text found below comes from this parse and not from the previous bad
        // value.
        error.clear();
        EXPECT_FALSE(Options({"--headless", "--date", bad}, error)) << bad;
        EXPECT_NE(error.find("--date needs a day written YYYY-MM-DD"), std::string::npos) << error;
    }
    EXPECT_FALSE(Options({"--date"}, error));
    EXPECT_NE(error.find("--date needs a value"), std::string::npos);
    EXPECT_NE(HeadlessRunner::Usage().find("--date YYYY-MM-DD"), std::string::npos);
    EXPECT_NE(HeadlessRunner::Usage().find("date YYYY-MM-DD"), std::string::npos);
}

TEST(DateOption, HeadlessWithoutADateRunsOnTheFixedDayAndTheWindowOnTheSystemClock) {
    HeadlessRunner::UseDate(std::nullopt, true);
    EXPECT_TRUE(eng::Clock::IsSet());
    EXPECT_EQ(eng::Clock::Today(), HeadlessRunner::kHeadlessDate);
    // A given day wins in a window too, where the clock would otherwise be left unset.
    HeadlessRunner::UseDate(eng::CalendarDate{2030, 3, 4}, false);
    EXPECT_EQ(eng::Clock::Today().ToString(), "2030-03-04");
    // The clock is shared by the whole process, so this last call also keeps the 2030 day from
    // reaching later tests.
    HeadlessRunner::UseDate(std::nullopt, false);
    EXPECT_FALSE(eng::Clock::IsSet());
}

TEST(DateCommand, ParsesOneRealDay) {
    const auto c = ScriptParser::Parse("date 2026-12-31  # new year's eve", 3);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->op, ScriptOp::Date);
    EXPECT_EQ(c->date.ToString(), "2026-12-31");
    const std::array<const char*, 5> bad = {"date", "date 2026-02-30", "date 2026-12-31 2027-01-01", "date \"2026-12-31\"",
                                            "date noon"};
    for (const char* line : bad) {
        try {
            ScriptParser::Parse(line, 7);
            // Records the failure without throwing, so the remaining lines are still tried.
            ADD_FAILURE() << line << " was taken";
        } catch (const ScriptError& e) {
            // The number handed to Parse must come back in the error, since it tells a script's
            // writer where to look.
            EXPECT_EQ(e.line(), 7);
            EXPECT_NE(std::string(e.what()).find("date YYYY-MM-DD"), std::string::npos) << line << ": " << e.what();
        }
    }
}

// One session, two days: the run scene loaded again after a `date` line takes the next word.
TEST_F(DateCommandTest, ADateLineChangesTheDayWithinOneSession) {
    std::ostringstream out, err;
    AdsFake ads;
    ScriptInterpreter interpreter(1.0 / 60.0, out, err, ads);
    const char* script = "date 2026-12-31\n"
                         "scene \"Game Play\"\nframes 2\ndump\n"
                         "date 2027-01-01\n"
                         "scene \"Game Play\"\nframes 2\ndump\n";
    ASSERT_EQ(interpreter.RunText(script), 0) << err.str();
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    // Each dump is one line of JSON, so the two lines read above are the two days in script order.
    const auto a = nlohmann::json::parse(first)["prefs"], b = nlohmann::json::parse(second)["prefs"];
    // LastDay holds the day of the year: 2026 is no leap year, so 31 December is 365 and the next
    // day is 1.
    EXPECT_EQ(a["LastDay"], 365);
    EXPECT_EQ(a["GetCurrentDayChellengedPrefs"], 0);
    EXPECT_EQ(b["LastDay"], 1);
    EXPECT_EQ(b["GetCurrentDayChellengedPrefs"], 1);
}
