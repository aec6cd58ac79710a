#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game2/game2_data_manager.h"

namespace {

MasterGame2StageData Stage(int t1, int t2, int t3, float r1 = 0, float r2 = 0, float r3 = 0) {
    MasterGame2StageData s;
    s.type1 = t1;
    s.type2 = t2;
    s.type3 = t3;
    s.rate1 = r1;
    s.rate2 = r2;
    s.rate3 = r3;
    return s;
}

class Game2DataTest : public ::testing::Test {
  protected:
    engine::World world;
    Game2DataManager* data = nullptr;

    void SetUp() override {
        data = world.CreateGameObject("data")->AddComponent<Game2DataManager>();
        auto kind = [](engine::Color liquid) {
            DetergentInfo info;
            info.LiquidColor = liquid;
            return info;
        };
        data->detergentInfoList = {kind({0.5f, 0.5f, 0.5f, 1}), kind({1, 0, 0, 0.2f}),
                                   kind({0, 0, 1, 1}), kind({1, 1, 1, 1})};
    }
};

void ExpectColor(engine::Color actual, engine::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

TEST_F(Game2DataTest, WithoutAStageNothingIsUsedAndTheMixIsBlack) {
    EXPECT_EQ(data->UseDetergentNum(), 0);
    ExpectColor(data->GetMixedLiquidColor(1, 0, 0), {0, 0, 0, 1});
    data->SetStageData(Stage(0, 0, 0));
    EXPECT_EQ(data->UseDetergentNum(), 0);
    ExpectColor(data->GetMixedLiquidColor(0.5f, 0.5f, 0), {0, 0, 0, 1});
}

TEST_F(Game2DataTest, MixedColourBrightensWithTheNumberOfDetergents) {
    struct Case {
        const char* name;
        MasterGame2StageData stage;
        float r1, r2, r3;
        engine::Color expected;
    } cases[] = {
        {"one detergent keeps its colour, alpha 0.75", Stage(1, 0, 0), 1, 0, 0, {1, 0, 0, 0.75f}},
        {"red and blue half each, times 1.1",
         Stage(1, 2, 0),
         0.5f,
         0.5f,
         0,
         {0.55f, 0, 0.55f, 0.75f}},
        {"three whites, times 1.2 and not clamped",
         Stage(3, 3, 3),
         0.2f,
         0.3f,
         0.5f,
         {1.2f, 1.2f, 1.2f, 0.75f}},
        {"used slots come first: kind 0 in slot 1 mixes entry 0",
         Stage(0, 2, 0),
         1,
         1,
         0,
         {0.5f, 0.5f, 0.5f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->SetStageData(c.stage);
        ExpectColor(data->GetMixedLiquidColor(c.r1, c.r2, c.r3), c.expected);
    }
    data->SetStageData(Stage(0, 2, 0));
    EXPECT_EQ(data->UseDetergentNum(), 1);
}

TEST_F(Game2DataTest, AKindOutsideTheCatalogueShowsTheEmptySlot) {
    engine::LogCapture log;
    EXPECT_EQ(&data->GetDetergentInfo(9), &data->detergentInfoList[0]);
    EXPECT_TRUE(log.Contains("Detergent kind not in the catalogue: 9"));
}

}  // namespace
