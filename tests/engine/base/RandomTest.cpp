// The shared generator repeats itself exactly for a seed and keeps to its ranges.
#include "engine/base/Random.h"

#include <gtest/gtest.h>
#include <vector>

using engine::Random;

namespace {
std::vector<float> draw(std::uint64_t seed) {
    Random& random = Random::getInstance();
    random.seed(seed);
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
        values.push_back(static_cast<float>(random.nextInt(-3, 9)));
        values.push_back(random.nextFloat());
        values.push_back(random.nextFloat(2.0f, 4.0f));
    }
    return values;
}
} // namespace

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(Random, ValuesStayInTheirRanges) {
    Random& random = Random::getInstance();
    random.seed(7);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int n = random.nextInt(-3, 3);
        ASSERT_GE(n, -3);
        ASSERT_LE(n, 3);
        sawLow = sawLow || n == -3;
        sawHigh = sawHigh || n == 3;
        float f = random.nextFloat(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LT(f, 4.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(random.nextInt(5, 5), 5);
    EXPECT_EQ(random.nextInt(5, 1), 5);
}
