#include "content/audio/SoundBank.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {
std::vector<eng::AudioClipPtr> Clips(const SoundBank& b) {
    return {b.jump, b.coin, b.candy, b.powerUp, b.gameOver, b.click, b.mushroom, b.plantGrow, b.whop, b.bump, b.music, b.menuMusic};
}
} // namespace

TEST(SoundBank, EveryClipIsAudibleWithoutClippingAndNamed) {
    const SoundBank& b = SoundBank::Get();
    for (const auto& clip : Clips(b)) {
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->name.empty());
        ASSERT_GT(clip->samples.size(), 1000u) << clip->name;
        int peak = 0;
        for (int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 6000) << clip->name << " is too quiet";
        EXPECT_LT(peak, 32700) << clip->name << " clips";
        // Starts and ends near silence, so neither a one-shot nor the music loop clicks.
        EXPECT_LT(std::abs(clip->samples.front()), 2000) << clip->name;
        EXPECT_LT(std::abs(clip->samples.back()), 2000) << clip->name;
    }
    EXPECT_GT(b.music->length(), 10.0f);
    EXPECT_EQ(&SoundBank::Get(), &b);
    EXPECT_TRUE(SoundBank::Ready());
}

// The window makes the bank on a worker thread while the splash shows, the browser a slice a
// frame: whoever makes it and however the work is cut, every clip has the same samples.
TEST(SoundBank, TheSameSamplesWhoeverMakesThemInWhateverSlices) {
    SoundBank::StartMaking();
    SoundBank::StartMaking(); // a second call starts no second worker
    const SoundBank& made = SoundBank::Get();
    const auto expected = Clips(made);
    for (const size_t slice : {size_t{1}, size_t{4095}, size_t{1} << 30}) {
        const auto clips = Clips(SoundBank::MakeHere(slice));
        ASSERT_EQ(clips.size(), expected.size());
        for (size_t i = 0; i < clips.size(); ++i) {
            EXPECT_EQ(clips[i]->name, expected[i]->name);
            EXPECT_NE(clips[i], expected[i]) << "a bank of its own";
            EXPECT_TRUE(clips[i]->samples == expected[i]->samples) << clips[i]->name << " in slices of " << slice;
        }
    }
}
