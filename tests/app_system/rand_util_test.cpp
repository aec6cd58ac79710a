#include "app_system/rand_util.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log/log.h"
#include "engine/random/random.h"

using app_system::RandUtil;

class RandUtilTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Random::Seed(12345); }
    void TearDown() override { engine::Random::SeedFromEntropy(); }
};

TEST_F(RandUtilTest, GetRandomIndexWithoutPositiveWeightLogsAndReturnsZero) {
    for (const std::vector<int>& weights : {std::vector<int>{0, 0}, std::vector<int>{}}) {
        engine::LogCapture log;
        EXPECT_EQ(RandUtil::GetRandomIndex(weights), 0);
        EXPECT_TRUE(
            log.Contains(engine::LogType::Error, "RandUtil.GetRandomIndex() Index Error! : -1"));
    }
}

TEST_F(RandUtilTest, GetRandomIndexFollowsTheWeights) {
    const std::vector<int> weights = {0, 1, 0, 3};
    int counts[4] = {};
    constexpr int DRAWS = 8000;
    engine::LogCapture log;
    for (int i = 0; i < DRAWS; ++i) ++counts[RandUtil::GetRandomIndex(weights)];
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[2], 0);
    EXPECT_NEAR(counts[1], DRAWS / 4, DRAWS / 40);
    EXPECT_NEAR(counts[3], DRAWS * 3 / 4, DRAWS / 40);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(RandUtilTest, IsRangeIsTrueWithPercentOverRatioTimesHundred) {
    constexpr int DRAWS = 10000;
    int hits30 = 0;
    int hits30of2 = 0;
    for (int i = 0; i < DRAWS; ++i) {
        hits30 += RandUtil::IsRange(30, 1);
        hits30of2 += RandUtil::IsRange(30, 2);
    }
    EXPECT_NEAR(hits30, DRAWS * 30 / 100, DRAWS / 50);
    EXPECT_NEAR(hits30of2, DRAWS * 15 / 100, DRAWS / 50);
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(RandUtil::IsRange(100, 1));
        EXPECT_FALSE(RandUtil::IsRange(0, 1));
    }
}

TEST_F(RandUtilTest, GetEqualWeights) {
    EXPECT_EQ(RandUtil::GetEqualWeights(3, 7), (std::vector<int>{7, 7, 7}));
    EXPECT_TRUE(RandUtil::GetEqualWeights(0, 7).empty());
}
