// Bool, list, dictionary, sequence and random-pick shorthands.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app_system/bool_extention.h"
#include "app_system/dictionary_extention.h"
#include "app_system/game_utility.h"
#include "app_system/ienumerable_extensions.h"
#include "app_system/list_extention.h"
#include "engine/random/random.h"

using app_system::DictionaryExtention;
using app_system::ListExtention;

TEST(BoolExtentionTest, ToIntIsInverted) {
    EXPECT_EQ(BoolExtention::ToInt(true), 0);
    EXPECT_EQ(BoolExtention::ToInt(false), 1);
    EXPECT_TRUE(BoolExtention::IsTrue(true));
    EXPECT_TRUE(BoolExtention::IsFalse(false));
    EXPECT_FALSE(BoolExtention::IsFalse(true));
}

TEST(ListExtentionTest, GetOutOfRangeGivesEmptyValue) {
    const std::vector<std::string> names = {"a", "b"};
    EXPECT_EQ(ListExtention::Get(names, 1), "b");
    EXPECT_EQ(ListExtention::Get(names, 2), "");
    EXPECT_EQ(ListExtention::Get(names, -1), "");
    const std::array<int, 2> numbers = {4, 5};
    EXPECT_EQ(ListExtention::Get(numbers, 0), 4);
    EXPECT_EQ(ListExtention::Get(numbers, 9), 0);
}

TEST(DictionaryExtentionTest, GetMissingKeyGivesEmptyValue) {
    const std::map<int, std::string> ordered = {{1, "one"}, {3, "three"}};
    EXPECT_EQ(DictionaryExtention::Get(ordered, 3), "three");
    EXPECT_EQ(DictionaryExtention::Get(ordered, 2), "");
    const std::unordered_map<int, float> hashed = {{-1, 0.5f}};
    EXPECT_EQ(DictionaryExtention::Get(hashed, -1), 0.5f);
    EXPECT_EQ(DictionaryExtention::Get(hashed, 0), 0.0f);
}

TEST(IEnumerableExtensionsTest, FindMinAndMaxGiveTheFirstOfEqualValues) {
    struct Entry {
        std::string name;
        int score;
    };
    const std::vector<Entry> entries = {{"a", 3}, {"b", 1}, {"c", 5}, {"d", 1}, {"e", 5}};
    const auto score = [](const Entry& e) { return e.score; };
    EXPECT_EQ(IEnumerableExtensions::FindMin(entries, score).name, "b");
    EXPECT_EQ(IEnumerableExtensions::FindMax(entries, score).name, "c");
    const std::vector<Entry> single = {{"only", 2}};
    EXPECT_EQ(IEnumerableExtensions::FindMin(single, score).name, "only");
    EXPECT_EQ(IEnumerableExtensions::FindMax(single, score).name, "only");
    // Any forward sequence, in its own order.
    const std::set<int> ordered = {4, -2, 9};
    EXPECT_EQ(IEnumerableExtensions::FindMax(ordered, [](int v) { return v * v; }), 9);
}

TEST(GameUtilityTest, GetRandomDrawsEveryItemAndOnlyThem) {
    engine::Random::Seed(99);
    const std::vector<int> list = {10, 20, 30};
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) seen.insert(GameUtility::GetRandom(list));
    EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
    engine::Random::SeedFromEntropy();
}
