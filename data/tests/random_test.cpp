#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/random.h"

TEST(RandomTest, GeneratorGivesTheFifteenBitSequence) {
    // state = state * 214013 + 2531011, result = bits 16..30 of the state.
    SeedRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) EXPECT_EQ(Random15(), value);
}

TEST(RandomTest, ResultsStayInTheirRanges) {
    SeedRandom(12345);
    bool sawTop = false;
    for (int i = 0; i < 200000; ++i) {
        const int r = Random15();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kRandomMax);
        sawTop |= r == kRandomMax;
    }
    EXPECT_TRUE(sawTop);

    for (int n : {0, 1, 10, 999}) {
        int highest = -1;
        for (int i = 0; i < 20000; ++i) {
            const int v = RandomInt(n);
            ASSERT_GE(v, 0);
            ASSERT_LE(v, n);
            highest = std::max(highest, v);
        }
        if (n == 0) {
            EXPECT_EQ(highest, 0);
        } else if (n >= 10) {
            EXPECT_GE(highest, n - 1);
        }
    }
    for (int i = 0; i < 20000; ++i) {
        const float f = RandomFloat(2.5f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 2.5f);
    }
}

TEST(RandomTest, RandomIntReachesItsBoundOnlyAtTheTopResult) {
    // Find a seed whose next result is 32767 by stepping the sequence, then check RandomInt(10) gives 10
    // exactly there and below 10 everywhere else.
    for (int i = 0; i < 200000; ++i) {
        SeedRandom(static_cast<uint32_t>(i));
        const int r = Random15();
        SeedRandom(static_cast<uint32_t>(i));
        const int v = RandomInt(10);
        ASSERT_EQ(v == 10, r == kRandomMax) << "seed " << i;
        ASSERT_EQ(v, (10 * r) / kRandomMax);
    }
}

TEST(RandomTest, PickRandomActiveEntrySearchesUpThenDown) {
    std::vector<ActiveEntry> entries(10, ActiveEntry{0, 0, {}});
    struct Case {
        std::vector<int> active;
        std::vector<int> allowed;  // results that the rule can give for some random start
    } cases[] = {
        {{}, {0}},
        {{7}, {7}},
        {{2, 8}, {2, 8}},
        {{0}, {0}},  // the downward search stops at 1: an active entry 0 is found only as the default
    };
    for (const Case& c : cases) {
        for (auto& e : entries) e.bActive = 0;
        for (int i : c.active) entries[i].bActive = 1;
        SeedRandom(5);
        for (int trial = 0; trial < 500; ++trial) {
            const int pick = PickRandomActiveEntry(10, entries.data());
            ASSERT_NE(std::find(c.allowed.begin(), c.allowed.end(), pick), c.allowed.end()) << pick;
        }
    }
    EXPECT_EQ(PickRandomActiveEntry(0, entries.data()), 0);
}
