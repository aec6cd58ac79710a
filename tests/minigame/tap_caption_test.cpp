// "Tap to start", "Tap to continue" and "Tap to try again" sit on a dark pill
// that holds the whole line, so they read over whatever the scene shows.
#include <gtest/gtest.h>

#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

namespace {

// The captions field is the exact number of "Tap" objects the scene must hold, hidden ones
// included. PrintTo makes GoogleTest show the case by its name.
struct CaptionCase {
    const char* name;
    const char* scene;
    int captions;  // start and result lines
    friend void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }
};

class TapCaptionTest : public GameFixture, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(TapCaptionTest, EveryTapLineSitsOnItsPill) {
    Boot(GetParam().scene);
    Step();
    // The result views wait hidden: look at every object, shown or not.
    std::vector<engine::RectTransform*> taps;
    // The objects are only collected here and checked afterwards, because an ASSERT inside the
    // lambda would leave the lambda and not the test.
    world.ForEachObject(
        [&](engine::GameObject& o) {
            if (o.name == "Tap")
                if (auto* rect = o.GetComponent<engine::RectTransform>()) taps.push_back(rect);
        },
        true);
    int found = 0;
    for (engine::RectTransform* rect : taps) {
        ++found;
        // A failure names the parent of the line, since the objects themselves are all called
        // "Tap". A "Tap" at the root of the scene would have no parent to read here.
        SCOPED_TRACE(rect->transform().GetParent()->gameObject().name);
        const engine::Label* text = nullptr;
        const engine::UIImage* pill = nullptr;
        for (int i = 0; i < rect->transform().ChildCount(); ++i) {
            engine::GameObject& child = rect->transform().GetChild(i)->gameObject();
            // The first child with a Label is kept as the text, while the pill is found by its
            // name.
            if (!text) text = child.GetComponent<engine::Label>();
            if (child.name == "CaptionBackdrop") pill = child.GetComponent<engine::UIImage>();
        }
        // Both pointers are read below, so a missing one has to end the test here.
        ASSERT_NE(text, nullptr);
        ASSERT_NE(pill, nullptr) << text->GetText() << " has no backdrop";
        EXPECT_EQ(text->color, engine::Color::White()) << "light text on the dark pill";
        const engine::Rect t = text->rectTransform()->GetScreenRect();
        const engine::Rect p = pill->rectTransform()->GetScreenRect();
        EXPECT_GT(t.width, 0.0f);
        // Touching edges are allowed: text from 100 to 300 fits a pill from 100 to 300.
        EXPECT_GE(t.x, p.x) << text->GetText();
        EXPECT_LE(t.XMax(), p.XMax()) << text->GetText();
        EXPECT_GE(t.y, p.y) << text->GetText();
        EXPECT_LE(t.YMax(), p.YMax()) << text->GetText();
    }
    // Without this count a scene with no "Tap" object would pass, as the loop would never run.
    EXPECT_EQ(found, GetParam().captions);
}

INSTANTIATE_TEST_SUITE_P(Games, TapCaptionTest,
                         ::testing::Values(CaptionCase{"Game1", "Game1_CatchTheLaundry", 2},
                                           CaptionCase{"Game2", "Game2_MixDetergent", 2},
                                           CaptionCase{"Game4", "Game4_ThrowHanger", 3}),
                         CaseName());

}  // namespace
