#include <gtest/gtest.h>

#include "engine/ui/ui_image.h"
#include "game2_fixture.h"

namespace {

class MixBarTest : public Game2Fixture {
  protected:
    DetergentMixBar* bar = nullptr;
    void SetUp() override {
        Game2Fixture::SetUp();
        Enter(3);
        bar = scene->gameView->progressBar;
    }
    float Width(int i) const { return bar->detergentItemList[i].Root->sizeDelta.x; }
    float Fill(int i) const { return bar->detergentItemList[i].BarRoot->transform().localScale.x; }
};

TEST_F(MixBarTest, SegmentsShareTheWholeBar) {
    struct Case {
        const char* name;
        int n;
        float r1, r2, r3;
        std::vector<float> widths;
    } cases[] = {
        {"two: 0.3 and 0.7", 2, 0.3f, 0.7f, 0, {404, 943}},
        {"three: 0.2, 0.3, 0.5", 3, 0.2f, 0.3f, 0.5f, {269, 404, 674}},
        {"one is the whole bar whatever its target", 1, 0.4f, 0, 0, {1347}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->Setup(c.n, 1, c.n > 1 ? 2 : 0, c.n > 2 ? 3 : 0);
        bar->SetTargetRate(c.r1, c.r2, c.r3);
        for (size_t i = 0; i < c.widths.size(); ++i)
            EXPECT_EQ(Width(static_cast<int>(i)), c.widths[i]);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bar->detergentItemList[i].Root->gameObject().ActiveSelf(), i < c.n);
    }
}

TEST_F(MixBarTest, FillsShowTheCurrentShares) {
    struct Case {
        const char* name;
        int n;
        float s1, s2;
        float f1, f2;
    } cases[] = {
        {"a quarter and three quarters", 2, 0.25f, 0.75f, 0.25f, 0.75f},
        {"all of the first", 2, 1.0f, 0.0f, 1.0f, 0.0f},
        {"the last used slot shows the remainder", 2, 0.3f, 0.2f, 0.3f, 0.7f},
        {"one detergent is full as soon as it has any share", 1, 0.3f, 0, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->Setup(c.n, 1, c.n > 1 ? 2 : 0, 0);
        bar->SetRate(c.s1, c.s2, 0);
        EXPECT_FLOAT_EQ(Fill(0), c.f1);
        EXPECT_FLOAT_EQ(bar->detergentItemList[0].Value, c.f1);
        if (c.n > 1) EXPECT_FLOAT_EQ(Fill(1), c.f2);
    }
}

TEST_F(MixBarTest, SlotsTakeTheKindsLook) {
    bar->Setup(2, 4, 5, 0);
    const DetergentInfo& lemon = data->GetDetergentInfo(4);
    const DetergentItem& item = bar->detergentItemList[0];
    EXPECT_EQ(item.Type, 4);
    EXPECT_EQ(item.BarImage->color, lemon.BarColor);
    EXPECT_EQ(item.RateRangeImage->color, lemon.BarColor);
    EXPECT_EQ(item.IconImage->MainTexture(), lemon.Icon);
    EXPECT_EQ(item.ButtonIconImage->MainTexture(), lemon.Icon);
}

TEST_F(MixBarTest, EachSegmentCarriesItsKindsSymbolOverItsMiddle) {
    struct Case {
        const char* name;
        int n;
        float r1, r2, r3;
        std::vector<bool> shown;
    } cases[] = {
        {"three segments", 3, 0.2f, 0.3f, 0.5f, {true, true, true}},
        {"a sliver of a segment stays plain", 2, 0.05f, 0.95f, 0, {false, true, false}},
        {"one detergent", 1, 1.0f, 0, 0, {true, false, false}},
    };
    StartMixing();  // the bar shows
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->Setup(c.n, 5, c.n > 1 ? 1 : 0, c.n > 2 ? 3 : 0);
        bar->SetTargetRate(c.r1, c.r2, c.r3);
        Step();  // lay out
        const int kinds[3] = {5, 1, 3};
        for (int i = 0; i < 3; ++i) {
            const DetergentItem& item = bar->detergentItemList[i];
            ASSERT_NE(item.SymbolImage, nullptr);
            EXPECT_EQ(item.SymbolImage->gameObject().ActiveInHierarchy(), c.shown[i])
                << "slot " << i;
            if (!c.shown[i]) continue;
            EXPECT_EQ(item.SymbolImage->MainTexture(), data->GetDetergentInfo(kinds[i]).Symbol);
            const engine::Rect segment = item.Root->GetScreenRect();
            const engine::Rect symbol = item.SymbolImage->rectTransform()->GetScreenRect();
            EXPECT_NEAR(symbol.x + symbol.width * 0.5f, segment.x + segment.width * 0.5f, 1.0f);
            EXPECT_NEAR(symbol.y + symbol.height * 0.5f, segment.y + segment.height * 0.5f, 1.0f);
            EXPECT_LT(symbol.width, segment.width);
        }
    }
}

}  // namespace
