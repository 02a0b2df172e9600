// The phrase table service: what it refuses, what a lookup gives when something is missing, and
// how numbers and the countdown read in each language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/Localization.h"
#include "tests/EngineFixture.h"

namespace {

using eng::Localization;

// English stands second, so starting in English cannot come from taking the first listed language.
// The key of a phrase is also its English text.
constexpr const char* kTable = R"({
  "languages": ["German", "English", "Arabic"],
  "phrases": {
    "Level {0}": {"German": "Stufe {0}", "English": "Level {0}", "Arabic": "المستوى {0}"},
    "YES": {"German": "JA", "English": "YES", "Arabic": "نعم"}
  }
})";

// Loads the same good table before each test and drops it afterwards, since Localization is static
// and its state would outlive the test. The LocalizationText tests do without this fixture because
// the functions they call get all they need as arguments.
class LocalizationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Localization::Reset();
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a table that
        // did not load.
        ASSERT_TRUE(Localization::LoadText(kTable, "test.json", error)) << error;
    }
    void TearDown() override {
        Localization::Reset();
        EngineTest::TearDown();
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    static int LinesWith(const std::string& text) {
        int n = 0;
        for (const std::string& line : eng::Log::Lines()) n += line.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(LocalizationTest, LooksUpTheCurrentLanguageAndStartsInEnglish) {
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Localization::Get("YES"), "YES");
    const uint64_t before = Localization::Revision();
    Localization::SetCurrentLanguage("Arabic");
    // The check asks for a different number, not a higher one, so a reader of the revision should
    // compare for inequality.
    EXPECT_NE(Localization::Revision(), before) << "shown texts must learn that the language changed";
    EXPECT_EQ(Localization::Get("YES"), "نعم");
    // A language passed in wins over the current one, which is still Arabic here.
    EXPECT_EQ(Localization::Get("YES", "German"), "JA");
    const std::vector<std::string> args{"3"};
    // The phrase is looked up with its placeholder still in the key, and the value goes into the
    // translated text afterwards.
    EXPECT_EQ(Localization::Format("Level {0}", args), "المستوى 3");
}

TEST_F(LocalizationTest, MissingPhrasesAndLanguagesFallBackToEnglishWithOneLineEach) {
    EXPECT_EQ(Localization::Get("Free coins"), "Free coins");
    EXPECT_EQ(Localization::Get("Free coins"), "Free coins");
    // Two lookups of the same missing phrase leave one line, so a text drawn in every frame cannot
    // flood the log.
    EXPECT_EQ(LinesWith("no phrase \"Free coins\""), 1);

    // A stored name the table does not know is taken as it is, and shows English.
    Localization::SetCurrentLanguage("english");
    EXPECT_EQ(Localization::CurrentLanguage(), "english");
    EXPECT_EQ(Localization::Get("YES"), "YES");
    EXPECT_EQ(Localization::Get("YES", "Klingon"), "YES");
    EXPECT_EQ(LinesWith("no language \"english\""), 1);
}

TEST_F(LocalizationTest, RefusesAMalformedTableWithOneMessageAndKeepsTheOldOne) {
    struct Case {
        const char* json;
        const char* message;
    };
    // An absent text and an empty one give the same message. The placeholder case has a Hindi text
    // without {0}, which would silently lose the number on screen.
    const Case cases[] = {
        {"{not json", "bad.json: not a JSON object"},
        {R"({"phrases": {}})", "bad.json: \"languages\" is not a list"},
        {R"({"languages": ["German"], "phrases": {}})", "language \"English\" is not listed"},
        {R"({"languages": ["English", "English"], "phrases": {}})", "language \"English\" is listed twice"},
        {R"({"languages": ["English", "Hindi"], "phrases": {"YES": {"English": "YES"}}})",
         "bad.json: phrase \"YES\" has no text for \"Hindi\""},
        {R"({"languages": ["English", "Hindi"], "phrases": {"YES": {"English": "YES", "Hindi": ""}}})",
         "phrase \"YES\" has no text for \"Hindi\""},
        {R"({"languages": ["English"], "phrases": {"YES": {"English": "YES", "Hindu": "हाँ"}}})",
         "phrase \"YES\" has a text for \"Hindu\", which is not a listed language"},
        {R"({"languages": ["English", "Hindi"], "phrases": {"Level {0}": {"English": "Level {0}", "Hindi": "स्तर"}}})",
         "phrase \"Level {0}\" in \"Hindi\" has other placeholders"},
        {R"({"languages": ["English"], "phrases": {"YES": 3}})", "phrase \"YES\" is not an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Nothing is reloaded between the cases, so all of them try to replace the one table from
        // SetUp.
        EXPECT_FALSE(Localization::LoadText(c.json, "bad.json", error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(Localization::Load("/nonexistent/phrases.json", error));
    EXPECT_EQ(error, "/nonexistent/phrases.json: cannot be read");
    Localization::SetCurrentLanguage("German");
    // None of the refused tables contains "JA", so it can come from the SetUp table alone.
    EXPECT_EQ(Localization::Get("YES"), "JA") << "a refused file leaves the table as it was";
}

TEST(LocalizationText, PlaceholdersTakeTheirValuesAndOddBracesStay) {
    const std::vector<std::string> args{"5", "x"};
    EXPECT_EQ(Localization::Substitute("Reward in {0} s", args), "Reward in 5 s");
    EXPECT_EQ(Localization::Substitute("{1}{0}{1}", args), "x5x");
    // An index without a value, an empty pair, a letter and an unclosed brace all stay as written.
    EXPECT_EQ(Localization::Substitute("{2} {} {a} {0", args), "{2} {} {a} {0");
    // This index does not fit in 32 bits, so reading it must neither fail nor wrap round to a
    // valid one.
    EXPECT_EQ(Localization::Substitute("{99999999999999}", args), "{99999999999999}");
    EXPECT_EQ(Localization::Substitute("{0}", {}), "{0}");
}

TEST(LocalizationText, NumbersAreGroupedAsTheirLanguageIsSetToWriteThem) {
    Localization::SetNumberWriting("Dotted", {".", 4});
    Localization::SetNumberWriting("LateDotted", {".", 5});
    Localization::SetNumberWriting("Spaced", {"\u00A0", 4});
    Localization::SetNumberWriting("Indian", {",", 4, true});
    Localization::SetNumberWriting("Thin", {"\u202F", 4}); // three bytes
    Localization::SetNumberWriting("Changed", {".", 4});
    Localization::SetNumberWriting("Changed", {"'", 4}); // the later writing stands
    struct Case {
        const char* language;
        int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {"English", 0, "0"},
        {"English", 999, "999"},
        {"English", 1234567, "1,234,567"},
        {"English", -1234, "-1,234"},
        {"Dotted", 1234567, "1.234.567"},
        {"LateDotted", 1234, "1234"},
        {"LateDotted", 12345, "12.345"},
        {"Spaced", 1234567, "1\u00A0234\u00A0567"},
        {"Indian", 1234567, "12,34,567"},
        {"Indian", 123456789, "12,34,56,789"},
        {"Indian", 1000, "1,000"},
        {"Thin", INT64_MIN, "-9\u202F223\u202F372\u202F036\u202F854\u202F775\u202F808"},
        {"Changed", 1500, "1'500"},
        {"Klingon", 1500, "1,500"}, // no writing set: as English writes it
        {"English", INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::FormatNumber(c.value, c.language), c.text) << c.language;
}

TEST(LocalizationText, ASeparatorLongerThanOneCharacterIsRefusedWithALine) {
    Localization::SetNumberWriting("Wordy", {" and ", 4});
    EXPECT_TRUE(eng::Log::Contains("the digit separator of \"Wordy\" is longer than one character"));
    EXPECT_EQ(Localization::FormatNumber(1234, "Wordy"), "1,234");
}

TEST(LocalizationText, TheCountdownReadsHoursThenTwoDigitMinutesAndSeconds) {
    EXPECT_EQ(Localization::FormatCountdown(5, 55, 54), "5 : 55 : 54");
    EXPECT_EQ(Localization::FormatCountdown(0, 0, 1), "0 : 00 : 01");
    EXPECT_EQ(Localization::FormatCountdown(23, 9, 0), "23 : 09 : 00");
    // Each negative part becomes zero on its own, so a countdown that has run out never shows a
    // minus sign.
    EXPECT_EQ(Localization::FormatCountdown(-1, -5, -2), "0 : 00 : 00");
}

} // namespace
