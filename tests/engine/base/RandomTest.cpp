/*
 * Checks that the random source repeats its sequence for a given seed and that its integer and
 * float ranges keep to their bounds.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>
#include <vector>

using eng::Random;

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    auto draw = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<int32_t> v;
        for (int i = 0; i < 50; ++i) v.push_back(Random::Range(0, 1000));
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(Random, RangesStayInsideTheirBoundsAndCoverThem) {
    Random::Seed(1);
    bool seen[3] = {};
    for (int i = 0; i < 1000; ++i) {
        // The upper end is excluded for integers, which is what makes v a valid index into seen;
        // the float range below may return its upper end.
        const int32_t v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen[v] = true;
        const float f = Random::Range(-2.0f, 5.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 5.0f);
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    EXPECT_EQ(Random::Range(4, 4), 4); // an empty range gives its lower end
    EXPECT_EQ(Random::Range(9, 2), 9);
}
