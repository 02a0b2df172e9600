// The game's list of languages: the same languages as the phrase table, each toggle named once,
// and each language's numbers written its own way.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/services/Localization.h"
#include "game/ui/Languages.h"
#include "game/ui/LocalizedText.h"
#include "tests/EngineFixture.h"

namespace {

using eng::Localization;

class LanguagesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EnsurePhraseTable();
        ASSERT_TRUE(Localization::Loaded());
    }
};

TEST_F(LanguagesTest, TheListSpeaksThePhraseTablesLanguagesEachWithAToggleOfItsOwn) {
    std::set<std::string> listed, toggles;
    for (const Language& l : kLanguages) {
        listed.insert(std::string(l.name));
        toggles.insert(std::string(l.toggle));
        EXPECT_FALSE(l.ownName.empty()) << l.name;
    }
    const auto& table = Localization::Languages();
    EXPECT_EQ(listed, std::set<std::string>(table.begin(), table.end()));
    EXPECT_EQ(listed.size(), kLanguages.size()) << "a language listed twice";
    EXPECT_EQ(toggles.size(), kLanguages.size()) << "two languages share a toggle";
}

TEST_F(LanguagesTest, NumbersAreGroupedAsEachLanguageWritesThem) {
    struct Case {
        const char* language;
        int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {"English", 1234567, "1,234,567"},
        {"German", 1234567, "1.234.567"},
        {"Spanish", 1234, "1234"},
        {"Spanish", 12345, "12.345"},
        {"Russian", 1234567, "1\u00A0234\u00A0567"},
        {"French", 2500, "2\u00A0500"},
        {"Hindi", 1234567, "12,34,567"},
        {"Hindi", 123456789, "12,34,56,789"},
        {"Hindi", 1000, "1,000"},
        {"Chinese", 10000, "10,000"},
        {"Japanese", 10000, "10,000"},
        {"Arabic", 1500, "1,500"},
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::FormatNumber(c.value, c.language), c.text) << c.language;
}

} // namespace
