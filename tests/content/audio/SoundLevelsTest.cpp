// Every clip of the bank at its staged loudness and under its peak ceiling, and a played minute
// mixed through the real mixer: no sample reaches full scale, the limiter acts only on the rare
// peak, and the music sits at its level under the effects.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "content/audio/SoundBank.h"
#include "engine/audio/Loudness.h"
#include "tests/content/audio/PlayedSession.h"
#include "tests/game/GameFixture.h"

namespace {
using namespace eng::loudness;

// The music's integrated loudness; every effect's loudest 400 ms (its own length when shorter)
// against it. See SoundBank.cpp for why each sits where it does.
constexpr double kMusicLufs = -18.0;
struct Band {
    eng::AudioClipPtr clip;
    double lufs, tolerance;
    bool loop;
};
std::vector<Band> Bands(const SoundBank& b) {
    return {
        {b.music, kMusicLufs, 1.0, true},   {b.menuMusic, kMusicLufs, 1.0, true}, {b.jump, -17.0, 1.0, false},
        {b.coin, -17.0, 1.0, false},        {b.candy, -17.0, 1.0, false},         {b.powerUp, -16.0, 1.0, false},
        {b.gameOver, -16.0, 1.0, false},    {b.click, -21.0, 1.0, false},         {b.mushroom, -17.0, 1.0, false},
        {b.plantGrow, -19.0, 1.0, false},   {b.whop, -17.0, 1.0, false},          {b.bump, -19.0, 1.0, false},
    };
}
// Every clip's rebuilt peak stays this far under full scale, so clips summed in the mixer rarely
// reach the limiter and a clip played alone never does.
constexpr double kClipTruePeakDb = -3.0;
} // namespace

TEST(SoundLevels, EveryClipAtItsLoudnessUnderItsPeakCeiling) {
    const SoundBank& bank = SoundBank::Get();
    std::printf("%-14s %7s %9s %9s %9s\n", "clip", "seconds", "peak dBFS", "true dBTP", "LUFS");
    for (const Band& band : Bands(bank)) {
        const eng::AudioClip& clip = *band.clip;
        const std::vector<float> s = ToFloat(clip.samples);
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        const double truePeak = Db(TruePeak(s));
        const double lufs = band.loop ? Integrated(s, clip.sampleRate) : MaxMomentary(s, clip.sampleRate);
        std::printf("%-14s %7.2f %9.2f %9.2f %9.2f\n", clip.name.c_str(), clip.length(), Db(peak), truePeak, lufs);
        EXPECT_LT(truePeak, kClipTruePeakDb) << clip.name;
        EXPECT_NEAR(lufs, band.lufs, band.tolerance) << clip.name;
    }
}

// The share of a clip's power above `hz` (its first half second, every DFT bin up there by
// Goertzel's recurrence, against Parseval's total).
double ShareAbove(const eng::AudioClip& clip, double hz) {
    const std::vector<float> s = ToFloat(std::span(clip.samples).first(std::min<size_t>(clip.samples.size(), 22050)));
    const double n = static_cast<double>(s.size());
    double total = 0, above = 0;
    for (float x : s) total += static_cast<double>(x) * x;
    for (size_t k = static_cast<size_t>(std::ceil(hz * n / clip.sampleRate)); k <= s.size() / 2; ++k) {
        const double c = 2.0 * std::cos(2.0 * std::numbers::pi * static_cast<double>(k) / n);
        double s1 = 0, s2 = 0;
        for (float x : s) {
            const double s0 = x + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        above += (s1 * s1 + s2 * s2 - c * s1 * s2) * (2 * k == s.size() ? 1.0 : 2.0);
    }
    return above / n / total;
}

// The clips with edged waves and sweeps hold nothing above the band edge: drawn sample by sample
// a tenth of a percent of the jump's and the game over's power folded up there (and the coin's
// change of note was a step in the wave); now under a millionth.
TEST(SoundLevels, TheEdgedClipsHoldNothingAboveTheBandEdge) {
    const SoundBank& b = SoundBank::Get();
    for (const auto& clip : {b.jump, b.gameOver, b.powerUp, b.coin})
        EXPECT_LT(ShareAbove(*clip, 20500.0), 1e-6) << clip->name;
}

class PlayedMinuteTest : public GameTest {};

TEST_F(PlayedMinuteTest, AMinuteOfPlayNeverReachesFullScale) {
    const audiotest::Session session = audiotest::PlaySession(60.0, true);
    const std::vector<float>& mix = session.mix;
    ASSERT_EQ(mix.size(), 60u * eng::Mixer::kRate);
    // The minute held the run's sounds, not only its music.
    for (const char* clip : {"music_meadow", "sfx_jump", "sfx_coin"})
        EXPECT_GT(session.plays.count(clip) ? session.plays.at(clip) : 0, 0) << clip;
    int kinds = 0;
    for (const auto& [name, n] : session.plays) kinds += n > 0;
    EXPECT_GE(kinds, 5);

    const double truePeak = Db(TruePeak(mix)), lufs = Integrated(mix, eng::Mixer::kRate);
    const double limited = static_cast<double>(session.stats.overCeiling) / static_cast<double>(session.stats.frames);
    std::printf("played minute: %s, peak %.2f dBFS, true peak %.2f dBTP, %.2f LUFS, sum peak %.2f dBFS, "
                "%llu samples over the ceiling (%.4f%%), %llu summed at full scale, %llu clipped\n",
                [&] {
                    std::string s;
                    for (const auto& [name, n] : session.plays) s += name + " x" + std::to_string(n) + " ";
                    return s;
                }().c_str(),
                Db(session.stats.peak), truePeak, lufs, Db(session.stats.sumPeak),
                static_cast<unsigned long long>(session.stats.overCeiling), 100.0 * limited,
                static_cast<unsigned long long>(session.stats.overFullScale),
                static_cast<unsigned long long>(session.stats.clipped));
    EXPECT_EQ(session.stats.clipped, 0u);
    EXPECT_LE(session.stats.peak, eng::Mixer::kCeiling + 1e-6f);
    EXPECT_LT(truePeak, -0.5);
    // The limiter is a safety, not a squash: it acts on a sliver of the minute.
    EXPECT_LT(limited, 0.001);
    // The music is the bed and the effects sit over it: the whole mix a little above the music.
    EXPECT_GT(lufs, kMusicLufs - 1.0);
    EXPECT_LT(lufs, kMusicLufs + 3.0);

    // The same seed on a fresh engine, the same minute: the mix is deterministic to the sample.
    TearDown();
    SetUp();
    const audiotest::Session again = audiotest::PlaySession(60.0, true);
    EXPECT_TRUE(again.mix == mix);
}
