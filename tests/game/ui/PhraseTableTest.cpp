// The shipped phrase table: accepted, complete for both of LocalizationScript's tables in all nine
// languages, sorted, and really translated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/services/Localization.h"
#include "game/ui/LocalizedText.h"
#include "tests/EngineFixture.h"

namespace {

using eng::Localization;

// Looks at the shipped phrase file in two ways: through Localization, which must accept it and
// answer for a list of phrases, and as raw JSON, where the order and wording of the entries can be
// seen. The fixture loads the file into Localization's static state before a test and resets it
// afterwards, so no table leaks into the next test. The second test needs both views at once,
// because it holds the language order inside the JSON entries to the order Localization reports.
const std::string kPath = ShippedPhrasesPath();

// The ordered type keeps keys as they stand in the file; the default json type sorts them and
// would hide the order under test. A file that cannot be opened yields empty text, on which parse
// throws, so the test fails.
nlohmann::ordered_json ReadInOrder() {
    std::ifstream in(kPath);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::ordered_json::parse(text.str());
}

std::string Lower(std::string s) {
    // The unsigned char parameter matters: a UTF-8 byte above 0x7F can be a negative char, and
    // tolower is undefined for that.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

/// True when `text` holds a letter of the script `language` is written in.
bool InItsScript(const std::string& text, const std::string& language) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how long the UTF-8 sequence is. A stray continuation byte would be
        // taken for a two-byte lead, but the JSON parser has already refused invalid UTF-8.
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Drops the length bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for two, three or
        // four bytes. The bytes D0 96 give 0x10, then 0x10 << 6 | 0x16 = 0x416, a Cyrillic letter.
        char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (size_t k = 1; k < len && i + k < text.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += len;
        if (language == "Russian" && cp >= 0x0400 && cp <= 0x04FF) return true;
        if (language == "Arabic" && cp >= 0x0600 && cp <= 0x06FF) return true;
        if (language == "Hindi" && cp >= 0x0900 && cp <= 0x097F) return true;
        if (language == "Chinese" && cp >= 0x4E00 && cp <= 0x9FFF) return true;
        // Kanji share their range with Chinese, so a Japanese text without any kana passes too.
        if (language == "Japanese" && ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x4E00 && cp <= 0x9FFF))) return true;
    }
    return false;
}

class PhraseTableTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Localization::Reset();
        std::string error;
        ASSERT_TRUE(Localization::Load(kPath, error)) << error;
    }
    void TearDown() override {
        Localization::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(PhraseTableTest, HoldsTheNineLanguagesAndEveryPhraseTheScreensAskFor) {
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"German", "English", "Russian", "French", "Chinese",
                                                                   "Japanese", "Hindi", "Spanish", "Arabic"}));
    const char* asked[] = {
        // the menu's nineteen, then the run's ten
        "Daily Challenge", "STORE", "Not Enough Coins!", "EXIT MENU", "Do You Really Want To Exit?", "YES", "NO",
        "DAILY CHALLENGE", "Collect Word And Get", "Reward 500 Coins", "LIFE TIME STATS", "BEST STATS", "TOTAL COINS",
        "TOTAL GAMES", "TOTAL DISTANCE", "HIGHEST SCORE", "BEST DISTANCE", "HIGHEST COINS", "LANGUAGES", "SAVE ME",
        "Save Me?", "SCORE", "GEMS", "COINS", "DISTANCE", "GAME OVER", "PAUSE MENU",
        // what other screens show
        "TAP TO START", "Play", "Upgrades", "Characters", "Missions", "Statistics", "Languages", "Settings",
        "Free coins", "Rate us", "More games", "Privacy policy", "Sound on", "Sound off", "Resume",
        "Restart", "Main menu", "Double coins", "Total coins", "Best", "Turn your phone upright to play", "Your age", "Accept", "OK", "Decline",
        "Consent Required!", "Hello, runner!", "How old are you?", "ACCEPT", "I ACCEPT", "NO, THANKS",
        "Loading the privacy text…", "Advertisement", "Close", "Reward in {0} s", "Level {0}", "{0} coins",
        "To make this game more fun to you we track how to play it. For example we track when you complete or Fail a "
        "specific level. We also want to show you some personalized Advertisements but we need your consent for it. "
        "Please make a choice."};
    for (const char* phrase : asked) EXPECT_TRUE(Localization::HasPhrase(phrase)) << phrase;
}

TEST_F(PhraseTableTest, IsSortedWithEnglishAsThePhraseNameAndTranslatedIntoEachScript) {
    const auto doc = ReadInOrder();
    std::string previous;
    for (const auto& [phrase, texts] : doc["phrases"].items()) {
        // The pair settles ties that ignoring case leaves: "TOTAL COINS" and "Total coins" are
        // equal in lower case, and the first goes ahead because 'O' sorts before 'o'. The empty
        // starting value is less than any phrase that is not empty.
        EXPECT_LT(std::make_pair(Lower(previous), previous), std::make_pair(Lower(phrase), phrase))
            << "phrases are sorted ignoring case (then upper case first): " << phrase;
        previous = phrase;
        std::vector<std::string> order;
        for (const auto& [language, text] : texts.items()) order.push_back(language);
        // Comparing the whole list also catches a language that is missing or extra in one entry.
        EXPECT_EQ(order, Localization::Languages()) << phrase << ": languages in the table's order";
        EXPECT_EQ(texts["English"], phrase);
        // German, French and Spanish are left out, since their letters cannot be told from English
        // ones by range.
        for (const char* language : {"Russian", "Arabic", "Hindi", "Chinese", "Japanese"}) {
            if (phrase == "OK" && std::string(language) == "Japanese") continue; // written so in Japan
            EXPECT_TRUE(InItsScript(texts[language].get<std::string>(), language)) << phrase << " in " << language;
        }
    }
}

} // namespace
