#include "engine/base/Log.h"

#include <gtest/gtest-spi.h>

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
