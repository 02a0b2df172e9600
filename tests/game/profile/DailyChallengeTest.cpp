// The daily word: the day change by calendar day (at midnight too, in the menu), word choice in list order, the letter supply,
// picks that last, the 500 coins paid once per word, the row's margins, the countdown to midnight,
// the drop-in row of the run, and stored values no run writes.
#include "game/profile/_DailyChallengeManager.h"

#include <limits>
#include <string>
#include <vector>

#include "content/scenes/DailyWordPanel.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Clock.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"
#include "game/profile/DataManager.h"
#include "game/profile/PrefsEncoding.h"
#include "game/profile/_Timer.h"
#include "game/profile/daily_challenge_check.h"
#include "tests/game/GameFixture.h"

namespace {

using eng::CalendarDate;

const std::vector<std::string> kWords = {"DAISY", "CLOVER", "BEE"};

class DailyWordTest : public EngineTest {
protected:
    // A menu-like scene on `date`: the profile and the word panel, started. The store carries over
    // from an earlier Open, as from one launch of the game to the next.
    DailyWordPanel Open(CalendarDate date, const std::vector<std::string>& words = kWords) {
        eng::Engine::ResetForTests();
        eng::Clock::SetDate(date);
        eng::GameObject::Create("Profile").AddComponent<DataManager>();
        eng::GameObject& canvas = eng::GameObject::Create("Canvas");
        canvas.AddComponent<eng::Canvas>();
        canvas.AddComponent<eng::RectTransform>().sizeDelta = {720, 1280};
        DailyWordPanel p = BuildDailyWordPanel(canvas.transform(), words);
        p.root->SetActive(true); // the menu's button opens it
        Frames(1);
        return p;
    }
    static DataManager& Data() { return *DataManager::data; }
    // Slot i's letter and whether it shows green.
    static std::string Slot(const _DailyChallengeManager& m, size_t i) {
        const eng::Image& slot = *m.DailyChallengeText_Image[i];
        if (!slot.gameObject().activeSelf()) return "-";
        const auto& letter = *slot.transform().children()[0]->gameObject().GetComponent<eng::Text>();
        return letter.text + (slot.color == m.word.GreenAlphabet[i].tile ? "+" : "");
    }
    static std::string Row(const _DailyChallengeManager& m) {
        std::string out;
        for (size_t i = 0; i < m.DailyChallengeText_Image.size(); ++i) out += Slot(m, i) + " ";
        return out;
    }
};

class DailyWordRunTest : public GameTest {};

} // namespace

TEST_F(DailyWordTest, AFreshStartChoosesTheFirstWordAllGreyAndASecondStartThatDayKeepsThePicks) {
    DailyWordPanel p = Open({2026, 3, 10});
    _DailyChallengeManager& m = *p.manager;
    EXPECT_EQ(m.currentChallenge, 0);
    EXPECT_EQ(m.word.Text(), "DAISY");
    EXPECT_EQ(Data().LastDayPlay(), 69);
    EXPECT_EQ(Data().GetTodaysChallengedIndex(), 0);
    EXPECT_EQ(Data().IsAlphabetPick(), std::vector<bool>(5, false));
    EXPECT_EQ(Row(m), "D A I S Y - - - ");
    EXPECT_TRUE(m.dailyChallengePanel->activeSelf());
    EXPECT_FALSE(m.timerPanel->activeSelf());

    m.UpdateIndexValue(1);
    m.UpdateIndexValue(3);
    EXPECT_EQ(Row(m), "D A+ I S+ Y - - - ");

    DailyWordPanel again = Open({2026, 3, 10});
    EXPECT_EQ(again.manager->word.Text(), "DAISY");
    EXPECT_EQ(Row(*again.manager), "D A+ I S+ Y - - - ");
    EXPECT_EQ(Data().TotalCoins(), 0);
}

TEST_F(DailyWordTest, TheLastLetterPaysFiveHundredOnceAndTheCountdownTakesOver) {
    DailyWordPanel p = Open({2026, 3, 10});
    _DailyChallengeManager& m = *p.manager;
    Data().TotalCoins(1000);
    for (int i : {0, 1, 2, 3}) m.UpdateIndexValue(i);
    EXPECT_EQ(Data().TotalCoins(), 1000);
    EXPECT_FALSE(m.isChallengeComplete);
    m.UpdateIndexValue(4);
    EXPECT_EQ(Data().TotalCoins(), 1500);
    EXPECT_TRUE(m.isChallengeComplete);
    EXPECT_TRUE(Data().isChallengeComplete());
    EXPECT_TRUE(m.timerPanel->activeSelf());
    EXPECT_FALSE(m.dailyChallengePanel->activeSelf());
    EXPECT_EQ(Row(m), "D+ A+ I+ S+ Y+ - - - ");
    // A second copy of a letter still on the track pays nothing more, and the supply has stopped.
    m.UpdateIndexValue(2);
    EXPECT_EQ(Data().TotalCoins(), 1500);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.GetAlphabet(), nullptr);
    // Later that day the countdown still shows, and nothing is paid again.
    DailyWordPanel later = Open({2026, 3, 10});
    EXPECT_TRUE(later.manager->timerPanel->activeSelf());
    EXPECT_EQ(later.manager->GetAlphabet(), nullptr);
    EXPECT_EQ(Data().TotalCoins(), 1500);
    // The next day's first start shows the new word, not a countdown to it.
    DailyWordPanel tomorrow = Open({2026, 3, 11});
    EXPECT_FALSE(tomorrow.manager->timerPanel->activeSelf());
    EXPECT_TRUE(tomorrow.manager->dailyChallengePanel->activeSelf());
    EXPECT_EQ(Row(*tomorrow.manager), "C L O V E R - - ");
}

TEST_F(DailyWordTest, TheWordsFiveHundredStopAtTheLargestBalanceInsteadOfWrapping) {
    DailyWordPanel p = Open({2026, 3, 10});
    Data().TotalCoins(std::numeric_limits<int32_t>::max() - 100);
    for (int i : {0, 1, 2, 3, 4}) p.manager->UpdateIndexValue(i);
    ASSERT_TRUE(p.manager->isChallengeComplete);
    EXPECT_EQ(Data().TotalCoins(), std::numeric_limits<int32_t>::max());
}

TEST_F(DailyWordTest, TheSupplyCyclesAndALandingOnAPickedLetterGivesNothing) {
    DailyWordPanel p = Open({2026, 3, 10});
    _DailyChallengeManager& m = *p.manager;
    m.UpdateIndexValue(0);
    m.UpdateIndexValue(1);
    ASSERT_EQ(m.currentIndex, 0);
    EXPECT_EQ(m.GetAlphabet(), nullptr);
    EXPECT_EQ(m.GetAlphabet(), nullptr);
    eng::GameObject* third = m.GetAlphabet();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->name, "2");
    EXPECT_EQ(third->tag, "Alphabet");
    EXPECT_EQ(m.GetAlphabet()->name, "3");
    EXPECT_EQ(m.GetAlphabet()->name, "4");
    EXPECT_EQ(m.GetAlphabet(), nullptr); // round again to the picked 0
}

TEST_F(DailyWordTest, AHandedBackLetterIsStoodAgainInsteadOfANewOne) {
    DailyWordPanel p = Open({2026, 3, 10});
    _DailyChallengeManager& m = *p.manager;
    eng::GameObject* d = m.GetAlphabet();
    ASSERT_NE(d, nullptr);
    for (int i = 1; i < 5; ++i) _DailyChallengeManager::HandBackLetter(*m.GetAlphabet());
    _DailyChallengeManager::HandBackLetter(*d);
    EXPECT_FALSE(d->activeSelf());
    // No frame runs here: the letters' bend would look for the run's director, which this scene lacks.
    const size_t objects = eng::SceneManager::LiveObjectCount();
    eng::GameObject* again = m.GetAlphabet(); // round to the D again
    EXPECT_EQ(again, d);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->name, "0");
    EXPECT_EQ(eng::SceneManager::LiveObjectCount(), objects);
    // Something that is not one of the word's copies is simply destroyed.
    const eng::Ref<eng::GameObject> stray = &eng::GameObject::Create("3");
    _DailyChallengeManager::HandBackLetter(*stray);
    EXPECT_FALSE(stray);
}

TEST_F(DailyWordTest, TheRowsMarginsFollowTheWordsLength) {
    struct Case {
        const char* word;
        float margin;
    };
    // The row starts without margins; a length past the table leaves whatever it had.
    const Case cases[] = {{"A", 120}, {"BEE", 120}, {"DAISY", 120}, {"CLOVER", 60}, {"THISTLE", 30}, {"MUSHROOM", 0},
                          {"BUTTERCUP", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        DailyWordPanel p = Open({2026, 3, 10});
        eng::HorizontalLayoutGroup& row = *p.manager->layoutgroup;
        row.paddingLeft = row.paddingRight = 7.0f;
        p.manager->AdjustImageSize(static_cast<int>(std::string(c.word).size()));
        const float expected = std::string(c.word).size() > 8 ? 7.0f : c.margin;
        EXPECT_EQ(row.paddingLeft, expected);
        EXPECT_EQ(row.paddingRight, expected);
    }
}

TEST_F(DailyWordTest, EachNewDayPlayedTakesTheNextWordAcrossTheYearsEnd) {
    EXPECT_EQ(Open({2026, 12, 30}).manager->word.Text(), "DAISY");
    Open({2026, 12, 30}).manager->UpdateIndexValue(0);
    DailyWordPanel eve = Open({2026, 12, 31});
    EXPECT_EQ(eve.manager->word.Text(), "CLOVER");
    EXPECT_EQ(Data().LastDayPlay(), 365);
    EXPECT_EQ(Data().IsAlphabetPick(), std::vector<bool>(6, false)); // yesterday's picks are gone
    DailyWordPanel newYear = Open({2027, 1, 1});
    EXPECT_EQ(newYear.manager->word.Text(), "BEE");
    EXPECT_EQ(Data().LastDayPlay(), 1);
    EXPECT_EQ(Open({2027, 1, 5}).manager->word.Text(), "DAISY"); // the list wraps; days not played skip nothing
    EXPECT_EQ(Data().LastDatePlay(), "2027-01-05");
}

// "LastDay" is a day of the year: on its own it would take the same day a year later for today,
// keep last year's finished word and count down to a word that never comes.
TEST_F(DailyWordTest, TheSameDayOfTheYearAYearLaterIsANewDay) {
    DailyWordPanel june = Open({2026, 6, 1});
    for (int i = 0; i < 5; ++i) june.manager->UpdateIndexValue(i);
    ASSERT_TRUE(Data().isChallengeComplete());
    DailyWordPanel later = Open({2027, 6, 1});
    EXPECT_EQ(later.manager->word.Text(), "CLOVER");
    EXPECT_FALSE(later.manager->isChallengeComplete);
    EXPECT_FALSE(later.manager->timerPanel->activeSelf());
    EXPECT_TRUE(later.manager->dailyChallengePanel->activeSelf());
    EXPECT_EQ(Data().LastDayPlay(), 152) << "the old key keeps its meaning";
    EXPECT_EQ(Data().LastDatePlay(), "2027-06-01");
    later.manager->UpdateIndexValue(0);
    EXPECT_EQ(Row(*Open({2027, 6, 1}).manager), "C+ L O V E R - - ") << "and that day stays that day";

    // A profile from before the date was kept has only the day of the year: that day goes on, and
    // from then on the date decides.
    eng::Prefs::DeleteAll();
    eng::Prefs::SetInt("LastDay", 152);
    eng::Prefs::SetInt("GetCurrentDayChellengedPrefs", 2);
    PrefsEncoding::SetBoolArray("IsAlphabetPick", {true, false, false});
    EXPECT_EQ(Row(*Open({2026, 6, 1}).manager), "B+ E E - - - - - ");
    EXPECT_EQ(Data().LastDatePlay(), "2026-06-01");
    EXPECT_EQ(Open({2027, 6, 1}).manager->word.Text(), "DAISY");
}

// With the menu open across midnight the goals card moves on to the new day's word: from the
// countdown, which ends at "0 : 00 : 00" and never shows the next day's "23 : 59 : 59", and from a
// word left unfinished.
TEST_F(DailyWordTest, AtMidnightTheMenusCardTakesTheNewDaysWord) {
    for (const bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "finished word" : "unfinished word");
        eng::Prefs::DeleteAll();
        eng::Engine::ResetForTests();
        eng::Clock::SetDate({2026, 3, 10}, 23 * 3600 + 59 * 60 + 57);
        eng::GameObject::Create("Profile").AddComponent<DataManager>();
        eng::GameObject& canvas = eng::GameObject::Create("Canvas");
        canvas.AddComponent<eng::Canvas>();
        canvas.AddComponent<eng::RectTransform>().sizeDelta = {720, 1280};
        eng::GameObject& card = eng::GameObject::Create("Card", &canvas.transform());
        card.AddComponent<eng::RectTransform>().sizeDelta = {660, 360};
        DailyWordPanel p = BuildDailyWordCard(card.transform(), kWords);
        Frames(1);
        _DailyChallengeManager& m = *p.manager;
        ASSERT_EQ(m.word.Text(), "DAISY");
        for (int i = 0; i < (finished ? 5 : 2); ++i) m.UpdateIndexValue(i);
        ASSERT_EQ(m.timerPanel->activeSelf(), finished);
        const eng::Text& shown = *p.timer->timerText;
        std::vector<std::string> counted;
        for (int frame = 0; frame < 60 * 4; ++frame) {
            Frames(1);
            if (p.timer->gameObject().activeInHierarchy() && (counted.empty() || counted.back() != shown.text))
                counted.push_back(shown.text);
        }
        if (finished) {
            // Whether "0 : 00 : 00" shows for a moment depends on which comes first in the frame.
            const std::vector<std::string> toMidnight = {"0 : 00 : 03", "0 : 00 : 02", "0 : 00 : 01"};
            ASSERT_GE(counted.size(), 3u);
            EXPECT_EQ(std::vector<std::string>(counted.begin(), counted.begin() + 3), toMidnight);
            EXPECT_LE(counted.size(), 4u) << counted.back();
        }
        EXPECT_EQ(m.word.Text(), "CLOVER");
        EXPECT_EQ(Row(m), "C L O V E R - - ");
        EXPECT_FALSE(m.timerPanel->activeSelf());
        EXPECT_TRUE(m.dailyChallengePanel->activeSelf());
        EXPECT_EQ(Data().LastDatePlay(), "2026-03-11");
        EXPECT_EQ(Data().LastDayPlay(), 70);
        ASSERT_NE(m.GetAlphabet(), nullptr) << "the new word's letters are offered";
    }
    // A countdown left to run past midnight by itself holds at the end.
    _Timer timer;
    timer.hours = 23;
    timer.mints = 59;
    timer.seconds = 59;
    timer.timerText = &eng::GameObject::Create("Label").AddComponent<eng::Text>();
    for (int i = 0; i < 3; ++i) timer.UpdateTimer();
    EXPECT_EQ(timer.timerText->text, "0 : 00 : 00");
}

TEST_F(DailyWordTest, StoredValuesNoRunWritesGiveASaneWordWithOneLine) {
    struct Case {
        const char* what;
        int lastDay, word;
        std::vector<bool> picks;
        const char* expectWord;
        const char* line;
    };
    const Case cases[] = {
        {"a word past the list", 69, 7, {}, "CLOVER", "is not in the list of 3"},
        {"a negative word", 69, -4, {}, "BEE", "is not in the list of 3"},
        {"a day from the future", 400, 0, {true}, "CLOVER", "is not a day of the year"},
        {"too few picked flags", 69, 0, {true, true}, "DAISY", "picked flags are stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Prefs::DeleteAll();
        eng::Prefs::SetInt("LastDay", c.lastDay);
        eng::Prefs::SetInt("GetCurrentDayChellengedPrefs", c.word);
        eng::Log::Clear();
        if (!c.picks.empty()) PrefsEncoding::SetBoolArray("IsAlphabetPick", c.picks);
        DailyWordPanel p = Open({2026, 3, 10});
        EXPECT_EQ(p.manager->word.Text(), c.expectWord);
        EXPECT_EQ(p.manager->IsAlphabetPicked.size(), p.manager->word.Alphabets.size());
        int lines = 0;
        for (const std::string& l : eng::Log::Lines()) lines += l.find("daily word:") != std::string::npos;
        EXPECT_EQ(lines, 1);
        EXPECT_NE(eng::Log::Lines().back().find(c.line), std::string::npos) << eng::Log::Lines().back();
        // Every letter can still be picked and the word completed.
        for (size_t i = 0; i < p.manager->word.Alphabets.size(); ++i) p.manager->UpdateIndexValue(static_cast<int>(i));
        EXPECT_TRUE(p.manager->isChallengeComplete);
    }
    // A pick reported for a place outside the word changes nothing and says so.
    DailyWordPanel p = Open({2026, 3, 11});
    p.manager->UpdateIndexValue(9);
    p.manager->UpdateIndexValue(-1);
    EXPECT_EQ(Data().IsAlphabetPick(), std::vector<bool>(6, false));
    EXPECT_EQ(p.manager->word.Text(), "CLOVER");
}

TEST_F(DailyWordTest, TheCountdownShowsTheTimeLeftToMidnight) {
    struct Case {
        int second;
        const char* shown;
    };
    const Case cases[] = {{18 * 3600 + 4 * 60 + 5, "5 : 55 : 54"}, {23 * 3600 + 59 * 60 + 58, "0 : 00 : 01"},
                          {0, "23 : 59 : 59"}};
    for (const Case& c : cases) {
        eng::Engine::ResetForTests();
        eng::Clock::SetDate({2026, 3, 10}, c.second);
        eng::GameObject& g = eng::GameObject::Create("Timer");
        auto& timer = g.AddComponent<_Timer>();
        timer.timerText = &eng::GameObject::Create("Label").AddComponent<eng::Text>();
        Frames(1);
        Advance(1.2);
        EXPECT_EQ(timer.timerText->text, c.shown);
    }
    EXPECT_EQ(_Timer::TimeLeft(23, 59, 59), "0 : 00 : 01");
    EXPECT_EQ(_Timer::TimeLeft(0, 0, 0), "0 : 00 : 00"); // the count has reached the new day
    EXPECT_EQ(_Timer::TimeLeft(9, 0, 0), "15 : 00 : 00");
}

TEST_F(DailyWordTest, TheWordListFileGivesOnlyUsableWords) {
    const std::vector<std::string> shipped = LoadWordList();
    EXPECT_GE(shipped.size(), 30u);
    for (const std::string& w : shipped) EXPECT_TRUE(w.size() >= 3 && w.size() <= 8) << w;
    EXPECT_EQ(shipped.front(), "MEADOW");

    EXPECT_EQ(ParseWordList(R"({"words": ["daisy", "OK", "TOOLONGWORD", 7, "B3E", "HONEY"]})", "test"),
              (std::vector<std::string>{"DAISY", "HONEY"}));
    EXPECT_EQ(eng::Log::Lines().size(), 4u);
    ExpectError("not a word list");
    ExpectError("holds no usable word");
    EXPECT_FALSE(ParseWordList("{\"words\": [", "broken").empty());
    EXPECT_FALSE(ParseWordList(R"({"words": ["X"]})", "empty").empty());
}

// In the run: the panel is cut down to its letter row, parked above the screen; a pick drops it
// into view and it goes back up; a letter on the track is named after its place and is picked up.
TEST_F(DailyWordRunTest, ALetterOnTheTrackIsPickedAndTheRowDropsIntoView) {
    LoadRun();
    _DailyChallengeManager& m = *_DailyChallengeManager::Instance;
    daily_challenge_check& check = *daily_challenge_check::instance;
    ASSERT_TRUE(check.main->activeSelf());
    EXPECT_FALSE(check.mainImage->enabled());
    EXPECT_FALSE(check.timerPanel->activeSelf());
    EXPECT_FALSE(check.dailyChallenge->activeSelf());
    const auto rowY = [&] { return check.wordPanel->GetComponent<eng::RectTransform>()->anchoredPosition.y; };
    EXPECT_EQ(rowY(), daily_challenge_check::kParkedY);
    // Parked, the tiles are wholly above the screen; dropped, wholly on it.
    const auto tiles = [&] {
        for (eng::Transform* child : check.wordPanel->transform().children())
            if (child->gameObject().name == "DailyWordRow") return child->gameObject().GetComponent<eng::RectTransform>()->CanvasRect();
        return eng::Rect{};
    };
    EXPECT_GE(tiles().y, eng::Canvas::kHeight);

    Tap();
    eng::GameObject* letter = m.GetAlphabet();
    ASSERT_NE(letter, nullptr);
    const eng::Vec3 ahead = PlayerScript::instance->transform().position() + eng::Vec3(0, 0, 40);
    letter->transform().SetPosition({0, 0, ahead.z});
    Advance(1.0);
    EXPECT_EQ(DataManager::data->IsAlphabetPick()[0], true) << "the runner ran through the letter";
    EXPECT_GE(Plays("sfx_powerup"), 1);
    Advance(0.4);
    EXPECT_LT(rowY(), daily_challenge_check::kParkedY);
    Advance(0.3);
    EXPECT_EQ(rowY(), daily_challenge_check::kShownY);
    EXPECT_LE(tiles().y + tiles().h, eng::Canvas::kHeight);
    EXPECT_GT(tiles().y, eng::Canvas::kHeight * 0.75f);
    Advance(1.5);
    EXPECT_EQ(rowY(), daily_challenge_check::kParkedY);
    EXPECT_FALSE(check.main->activeSelf());
}

// The row drops in with every pick up to the one that completes the word; a second copy of a letter
// still on the track and picked after that is no news, and the row stays up out of the way.
TEST_F(DailyWordRunTest, ALeftoverLetterPickedAfterTheWordIsCompleteDropsNothing) {
    LoadRun();
    _DailyChallengeManager& m = *_DailyChallengeManager::Instance;
    daily_challenge_check& check = *daily_challenge_check::instance;
    const auto rowY = [&] { return check.wordPanel->GetComponent<eng::RectTransform>()->anchoredPosition.y; };
    const int letters = static_cast<int>(m.word.Alphabets.size());
    ASSERT_GE(letters, 3);
    for (int i = 1; i < letters; ++i) m.UpdateIndexValue(i);
    Advance(2.5);
    ASSERT_EQ(rowY(), daily_challenge_check::kParkedY);
    m.UpdateIndexValue(0); // the last missing letter
    ASSERT_TRUE(m.isChallengeComplete);
    Advance(0.7);
    EXPECT_EQ(rowY(), daily_challenge_check::kShownY) << "the completing pick drops the row, all green";
    Advance(2.0);
    ASSERT_EQ(rowY(), daily_challenge_check::kParkedY);
    ASSERT_FALSE(check.main->activeSelf());

    m.UpdateIndexValue(1); // a leftover copy of a letter already picked
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        ASSERT_EQ(rowY(), daily_challenge_check::kParkedY) << "frame " << frame;
    }
    EXPECT_FALSE(check.main->activeSelf());
}
