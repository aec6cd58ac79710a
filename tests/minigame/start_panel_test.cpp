// The instruction panel every mini-game opens on: its title and sentence sit
// inside the dark card, wherever the game anchors the card on the screen.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

namespace {

struct PanelCase {
    const char* name;
    const char* scene;
    friend void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }
};

class StartPanelTest : public GameFixture, public ::testing::WithParamInterface<PanelCase> {
  protected:
    // The screen rectangle of the first object of that name in the active scene.
    engine::Rect ScreenRectOf(const std::string& name) {
        for (auto* rect : world.FindAll<engine::RectTransform>())
            if (rect->gameObject().name == name) return rect->GetScreenRect();
        ADD_FAILURE() << "no " << name << " in " << ActiveScene();
        return {};
    }
};

TEST_P(StartPanelTest, TitleAndInstructionSitInsideTheCard) {
    Boot(GetParam().scene);
    Step();
    const engine::Rect card = ScreenRectOf("Backdrop");
    ASSERT_GT(card.height, 0.0f);
    for (const char* part : {"Title", "Instruction"}) {
        const engine::Rect r = ScreenRectOf(part);
        EXPECT_GE(r.y, card.y) << part;
        EXPECT_LE(r.YMax(), card.YMax()) << part;
        EXPECT_GE(r.x, card.x) << part;
        EXPECT_LE(r.XMax(), card.XMax()) << part;
    }
    // The title is the card's top line, with room above it.
    const engine::Rect title = ScreenRectOf("Title");
    EXPECT_GT(title.y + title.height * 0.5f, card.y + card.height * 0.5f);
    EXPECT_GE(card.YMax() - title.YMax(), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryMiniGame, StartPanelTest,
                         ::testing::Values(PanelCase{"Game1", "Game1_CatchTheLaundry"},
                                           PanelCase{"Game2", "Game2_MixDetergent"},
                                           PanelCase{"Game3", "Game3_IronTheLaundry"},
                                           PanelCase{"Game4", "Game4_ThrowHanger"},
                                           PanelCase{"Game5", "Game5_RemoveStains"}),
                         CaseName());

}  // namespace
