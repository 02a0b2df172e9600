// The dump's "track" is enough to play by: a bot on a pipe to the real `meadowrun --headless
// --script -` asks for a dump every frame, answers with a key, and gets through a minute of the
// shipped blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>


#include <nlohmann/json.hpp>

#include "tests/scenarios/PipeSession.h"
#include "tests/scenarios/TrackBot.h"

namespace {

} // namespace

TEST(TrackBot, PlaysAMinuteOfTheRealTrackFromTheDumpAlone) {
    PipeSession s;
    ASSERT_TRUE(s.ok()) << "cannot start " << MR_MEADOWRUN_EXE;
    bot::TrackBot bot;
    nlohmann::json d = s.Dump("scene Game Play\nframes 1\ntap 360 640\ndump\n");
    ASSERT_EQ(d["gameState"], 2);
    const double start = d["runner"]["z"].get<double>();
    size_t seen = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        ASSERT_FALSE(d.is_null()) << "the session ended early";
        ASSERT_EQ(d["timeScale"], 1.0) << "hit something at z " << d["runner"]["z"] << ": " << d["track"].dump();
        seen += d["track"].size();
        const std::string command = bot.Decide(d);
        d = s.Dump((command.empty() ? "" : command + "\n") + "frames 1\ndump\n");
    }
    EXPECT_EQ(d["timeScale"], 1.0);
    // On foot the whole minute, or faster for a while on a ride or a flight: never slower.
    EXPECT_GE(d["runner"]["z"].get<double>() - start, 50.0 * 60.0 - 5.0);
    EXPECT_GT(bot.actions(), 10);
    EXPECT_GT(seen, 3600u) << "the track ahead was seldom shown";
    s.Send("wait 0\n"); // then the end of the script
}

// The same bot, a minute on the real track, looking at the letters of the day's word: they show in
// the track ahead, never where a hazard is, and some of them are taken.
TEST(TrackBot, MeetsLettersOfTheDaysWordAndNoneSitsOnAHazard) {
    PipeSession s;
    ASSERT_TRUE(s.ok()) << "cannot start " << MR_MEADOWRUN_EXE;
    bot::TrackBot bot;
    nlohmann::json d = s.Dump("scene Game Play\nframes 1\ntap 360 640\ndump\n");
    ASSERT_EQ(d["gameState"], 2);
    int letterFrames = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        ASSERT_FALSE(d.is_null()) << "the session ended early";
        for (const auto& a : d["track"]) {
            if (a["tag"] != "Alphabet") continue;
            ++letterFrames;
            for (const auto& h : d["track"]) {
                const std::string tag = h["tag"];
                if (tag == "Alphabet" || tag == "Coin" || tag == "Gem" || tag == "Choco" || tag == "Sweet" || tag == "Paper")
                    continue;
                bool apart = false;
                for (int k = 0; k < 3; ++k)
                    apart = apart || a["max"][k].get<double>() < h["min"][k].get<double>() ||
                            h["max"][k].get<double>() < a["min"][k].get<double>();
                ASSERT_TRUE(apart) << "a letter at " << a.dump() << " meets " << h.dump();
            }
        }
        const std::string command = bot.Decide(d);
        d = s.Dump((command.empty() ? "" : command + "\n") + "frames 1\ndump\n");
    }
    EXPECT_GT(letterFrames, 60) << "no letter was seen in a minute";
    // Playing only to survive, the bot still runs through letters: their lanes are ones it can keep.
    int picked = 0;
    for (const auto& [key, value] : d["prefs"].items())
        picked += key.starts_with("meadow:bool:meadowArr:Bool:IsAlphabetPick") && value == 1;
    EXPECT_GE(picked, 1) << d["prefs"].dump();
    s.Send("wait 0\n");
}
