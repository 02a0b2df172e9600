/*
 * Checks each clip of the shared sound bank for a name, enough samples, a loud but unclipped peak
 * and quiet ends, then the music's length and that Get returns the same bank again.
 */
#include "content/audio/SoundBank.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

TEST(SoundBank, EveryClipIsAudibleWithoutClippingAndNamed) {
    const SoundBank& b = SoundBank::Get();
    for (const auto& clip : {b.jump, b.coin, b.candy, b.powerUp, b.gameOver, b.click, b.mushroom, b.plantGrow, b.whop, b.bump, b.music}) {
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->name.empty());
        ASSERT_GT(clip->samples.size(), 1000u) << clip->name;
        int peak = 0;
        // Taken as int, the lowest sample, -32768, gives 32768 and fails the clipping limit below.
        for (int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 6000) << clip->name << " is too quiet";
        EXPECT_LT(peak, 32700) << clip->name << " clips";
        // Starts and ends near silence, so neither a one-shot nor the music loop clicks.
        EXPECT_LT(std::abs(clip->samples.front()), 2000) << clip->name;
        EXPECT_LT(std::abs(clip->samples.back()), 2000) << clip->name;
    }
    EXPECT_GT(b.music->length(), 10.0f);
    EXPECT_EQ(&SoundBank::Get(), &b);
}
