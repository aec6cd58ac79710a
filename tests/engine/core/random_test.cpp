// The shared generator's draws are the same numbers on every platform: the
// standard library's distributions are each library's own, and the browser's
// would give a seed other games and stages than the desktop's.
#include "engine/random/random.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(RandomTest, ASeedGivesTheSameDrawsAsTheDesktopLibraryDid) {
    // GCC's std::uniform_int_distribution on std::mt19937_64, the desktop's
    // draws before the generator mapped them itself (and the browser's now).
    std::mt19937_64 reference(3);
    engine::Random::Seed(3);
    struct Bounds {
        int min, max;
    };
    for (Bounds b : {Bounds{0, 2}, Bounds{1, 6}, Bounds{-5, 5}, Bounds{0, 1000003},
                     Bounds{-2000000000, 2000000000}}) {
        for (int i = 0; i < 200; ++i) {
            std::uniform_int_distribution<int> d(b.min, b.max - 1);
            ASSERT_EQ(engine::Random::Range(b.min, b.max), d(reference))
                << "[" << b.min << ", " << b.max << ") draw " << i;
        }
    }
    for (int i = 0; i < 200; ++i) {
        std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
        const float t = static_cast<float>(d(reference)) / static_cast<float>(1u << 24);
        ASSERT_EQ(engine::Random::Range(-1.0f, 3.0f), -1.0f + 4.0f * t) << "draw " << i;
    }
}

TEST(RandomTest, TheFirstDrawsOfASeedAreFixedNumbers) {
    // Written down once: the same on the desktop and in the browser.
    engine::Random::Seed(7);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(engine::Random::Range(0, 100));
    std::mt19937_64 reference(7);
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back(static_cast<int>((static_cast<unsigned __int128>(reference()) * 100u) >>
                                            64));  // no rejection for 100
    EXPECT_EQ(draws, expected);
}

}  // namespace
