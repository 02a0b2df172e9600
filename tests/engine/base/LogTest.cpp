#include "engine/base/Log.h"

#include <gtest/gtest-spi.h>

#include <algorithm>

#include "tests/EngineFixture.h"

using eng::Log;
using eng::LogLevel;

class LogTest : public EngineTest {};

TEST_F(LogTest, LinesKeepTheirLevelButReadersSeeThePlainText) {
    ExpectError("store is damaged");
    Log::Info("ready");
    Log::Warning("slow frame");
    Log::Error("store is damaged");
    const auto entries = Log::Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[1].level, LogLevel::Warning);
    EXPECT_EQ(entries[2].level, LogLevel::Error);
    const std::vector<std::string> plain = {"ready", "slow frame", "store is damaged"};
    EXPECT_EQ(entries[2].text, plain[2]);
    EXPECT_EQ(Log::Lines(), plain);
    EXPECT_EQ(Log::TakeNew(), plain); // what the headless dump prints
    EXPECT_TRUE(Log::TakeNew().empty());
}

// The fixture's own teardown check, run by hand so that its verdicts can be looked at.
TEST_F(LogTest, OnlyDeclaredErrorsPassTheTeardownCheck) {
    Log::Warning("a remark is never a failure");
    ExpectError("damaged");
    Log::Error("store is damaged");
    Log::Error("store is damaged again");
    CheckErrors(); // every line matched, the expectation met: no failure

    Log::Error("nobody said this would happen");
    EXPECT_NONFATAL_FAILURE(CheckErrors(), "unexpected error line: nobody said this would happen");

    ExpectError("a line that never comes");
    EXPECT_NONFATAL_FAILURE(CheckErrors(), "expected an error line containing \"a line that never comes\"");
}

// The log keeps its last 10,000 lines in reused room: past the wrap, the oldest go, the levels and
// the not-yet-taken lines stay right, and a line too long for its place is kept whole.
TEST_F(LogTest, PastTenThousandLinesTheOldestGoAndEveryKeptLineIsWhole) {
    const std::string longLine = "long " + std::string(300, 'x');
    for (int i = 0; i < 10000; ++i) Log::Info("line " + std::to_string(i));
    EXPECT_EQ(Log::TakeNew().size(), 10000u);
    for (int i = 10000; i < 10005; ++i) Log::Warning(i == 10002 ? longLine : "line " + std::to_string(i));
    const auto entries = Log::Entries();
    ASSERT_EQ(entries.size(), 10000u);
    EXPECT_EQ(entries.front().text, "line 5");
    EXPECT_EQ(entries.front().level, LogLevel::Info);
    EXPECT_EQ(entries.back().text, "line 10004");
    EXPECT_EQ(entries.back().level, LogLevel::Warning);
    EXPECT_EQ(Log::TakeNew(), (std::vector<std::string>{"line 10000", "line 10001", longLine, "line 10003", "line 10004"}));
    const auto lines = Log::Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "line 4"), 0);
    // A short line written over the long one's place reads as itself, not as the long one.
    for (int i = 0; i < 10000; ++i) Log::Info("again");
    EXPECT_FALSE(Log::Contains("long "));
    Log::Clear();
    EXPECT_TRUE(Log::Lines().empty());
    EXPECT_TRUE(Log::TakeNew().empty());
    Log::Info("after");
    EXPECT_EQ(Log::TakeNew(), (std::vector<std::string>{"after"}));
}
