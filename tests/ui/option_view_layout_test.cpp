// The option screen's panels at every window shape: the frame on screen, the
// caption centred in its band clear of the seam, and the document's text
// inside the frame's content area and above the Close button.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_image.h"
#include "support/game_fixture.h"
#include "ui/dialog_frame_layout.h"
#include "ui/general_dialog.h"
#include "ui/option_view_builder.h"
#include "ui/pelmar_option_view.h"
#include "ui/ui_factory.h"

namespace {

using engine::Rect;

// The name also becomes the test's suffix, where googletest accepts only letters, digits and
// underscores; hence 19_5x9 for a 19.5:9 screen.
struct WindowShape {
    const char* name;
    int width, height;
};
// Printed by its name in test listings.
void PrintTo(const WindowShape& c, std::ostream* out) {
    *out << c.name;
}

// A rectangle of an element's own space, on screen (pixels).
Rect OnScreen(engine::RectTransform* element, const Rect& local) {
    // Maps two opposite corners and rebuilds the rectangle from their minimum and distance, so the
    // size stays positive even if the matrix flips an axis. Two corners are enough as long as the
    // element is not tilted.
    const glm::vec4 a = element->worldMatrix * glm::vec4(local.x, local.y, 0, 1);
    const glm::vec4 b = element->worldMatrix * glm::vec4(local.XMax(), local.YMax(), 0, 1);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
// Takes the whole rectangle of the component's object. That object must have a RectTransform,
// since the pointer is used unchecked.
Rect OnScreen(engine::Component* c) {
    engine::RectTransform* r = c->gameObject().GetComponent<engine::RectTransform>();
    return OnScreen(r, r->rect());
}

// Half a pixel of rounding either way.
constexpr float SLACK = 0.5f;

::testing::AssertionResult Inside(const char* innerName, const char* outerName, const Rect& inner,
                                  const Rect& outer) {
    // Each edge may overshoot by SLACK: with the outer left edge at 10, an inner one at 9.6 passes
    // and one at 9.4 fails. On failure both rectangles are printed, so the offending edge can be
    // read from the log.
    if (inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK &&
        inner.XMax() <= outer.XMax() + SLACK && inner.YMax() <= outer.YMax() + SLACK)
        return ::testing::AssertionSuccess();
    auto show = [](const Rect& r) {
        return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") .. (" +
               std::to_string(r.XMax()) + ", " + std::to_string(r.YMax()) + ")";
    };
    return ::testing::AssertionFailure() << innerName << " " << show(inner) << " is not inside "
                                         << outerName << " " << show(outer);
}

// The option screen on its own canvas, in a window of a given size.
class OptionScreenTest : public GameFixture {
  protected:
    PelmarOptionView* view = nullptr;
    // The window size is set before Boot and before the view is built, so that everything laid out
    // there already sees the final shape. It is separate from SetUp so that each test can choose
    // its size.
    void Build(int width, int height) {
        world.screen.width = width;
        world.screen.height = height;
        Boot();
        world.BeginConstruction();
        view = BuildOptionView(ui_factory::Canvas("Canvas", 5));
        world.EndConstruction();
    }
};

// Reads the text from the label, after the same handler the button uses, so it covers the choice
// of document as well as its words. npos means not found: the first two checks demand a phrase and
// the last two forbid one.
TEST_F(OptionScreenTest, TheDesktopTermsReadAsTheDesktopBuild) {
    Build(1280, 720);
    view->Show();
    view->OnClickUserPolicyButton();
    const std::string& text = view->scrollDialog.messageRichLabel->GetText();
    EXPECT_NE(text.find("Terms of Use"), std::string::npos);
    EXPECT_NE(text.find("desktop"), std::string::npos);
    EXPECT_EQ(text.find("Google Play"), std::string::npos);
    EXPECT_EQ(text.find("Android"), std::string::npos);
}

class OptionViewLayoutTest : public OptionScreenTest,
                             public ::testing::WithParamInterface<WindowShape> {
  protected:
    void SetUp() override {
        OptionScreenTest::SetUp();
        Build(GetParam().width, GetParam().height);
    }
    // Shown and settled: the panels have finished popping in.
    void Settle() {
        // Half a second lets the pop-in end; measuring earlier would catch panels at a passing
        // size. The forced update then brings the layout up to date before rectangles are read.
        StepSeconds(0.5f);
        engine::Canvas::ForceUpdateCanvases();
    }
    engine::UIImage* Sheet(engine::GameObject* panel) {
        return panel->GetComponent<engine::UIImage>();
    }
    // The area inside the frame's border, on screen. InnerRect is in the panel's own units, so it
    // goes through the panel's matrix like every other rectangle here.
    Rect Inner(engine::GameObject* panel) {
        return OnScreen(panel->GetComponent<engine::RectTransform>(), Sheet(panel)->InnerRect());
    }
    // A missing child fails the test by name and yields an empty rectangle, so the remaining
    // checks can still run instead of following a null pointer.
    Rect Child(engine::GameObject* panel, const char* name) {
        engine::Transform* child = panel->transform.Find(name);
        EXPECT_TRUE(child) << name;
        return child ? OnScreen(child->gameObject().GetComponent<engine::RectTransform>()) : Rect{};
    }
    // The origin is the lower left corner and y grows upwards, so YMax is a top edge and y a
    // bottom edge in all the comparisons.
    Rect Screen() const {
        return {0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    }
    // The caption lies in the band, clear of the seam, and its middle is the band's.
    void ExpectCaptionCentredInTheBand(engine::GameObject* panel) {
        engine::RectTransform* sheet = panel->GetComponent<engine::RectTransform>();
        const Rect local = sheet->rect();
        // Screen pixels per unit of the panel, needed because the band and seam constants are in
        // panel units.
        const float pixelsPerUnit = OnScreen(sheet, local).height / local.height;
        const float top = OnScreen(sheet, local).YMax();
        // The constants are measured down from the panel's top, so BAND_BOTTOM gives the lower
        // edge. For example, with a top at 900, 2 pixels per unit and a band from 10 to 50, the
        // rectangle runs from 900 - 100 = 800 up to 880. Its width is the screen's, so sideways
        // the caption only has to stay on screen.
        const Rect band{Screen().x, top - dialog_frame::BAND_BOTTOM * pixelsPerUnit, Screen().width,
                        (dialog_frame::BAND_BOTTOM - dialog_frame::BAND_TOP) * pixelsPerUnit};
        engine::Label* label = panel->GetComponent<GeneralDialog>()->captionText.Get();
        ASSERT_TRUE(label);
        const Rect caption = OnScreen(label);
        EXPECT_TRUE(Inside("caption", "band", caption, band));
        // Strict and without SLACK: the caption's top edge must be truly below the seam, not
        // merely touch it.
        EXPECT_LT(caption.YMax(), top - dialog_frame::SEAM_Y * pixelsPerUnit)
            << "clear of the seam";
        EXPECT_NEAR(caption.Center().y, band.Center().y, 1.0f);
        EXPECT_EQ(label->alignment, engine::TextAnchor::MiddleCenter);
    }
};

TEST_P(OptionViewLayoutTest, SettingsStayInsideTheFrameWithCloseInTheFooter) {
    view->Show();
    Settle();
    engine::GameObject* panel = view->settingDialog.Root;
    EXPECT_TRUE(Inside("settings panel", "screen", OnScreen(Sheet(panel)), Screen()));
    const Rect inner = Inner(panel);
    for (const char* row : {"Music", "Sound", "Opinions", "Terms of Use", "Privacy Policy"})
        EXPECT_TRUE(Inside(row, "frame's content area", Child(panel, row), inner));
    const Rect close = Child(panel, "Close");
    // The button's top edge may not rise above the bottom of the content area, yet the next check
    // keeps it within the panel. Together they place it in the frame's lower border.
    EXPECT_LE(close.YMax(), inner.y + SLACK) << "Close sits below the content";
    EXPECT_TRUE(Inside("Close", "panel", close, OnScreen(Sheet(panel))));
    ExpectCaptionCentredInTheBand(panel);
}

TEST_P(OptionViewLayoutTest, DocumentTextStaysInsideTheFrameAndAboveClose) {
    view->Show();
    // Both documents go through the same panel in turn, so each pass has to hide it at the end
    // before the other is opened. The trace tells which document a failure belongs to.
    for (bool terms : {true, false}) {
        SCOPED_TRACE(terms ? "terms" : "privacy policy");
        if (terms)
            view->OnClickUserPolicyButton();
        else
            view->OnClickPrivacyPolicyButton();
        Settle();
        engine::GameObject* panel = view->scrollDialog.Root;
        EXPECT_TRUE(Inside("document panel", "screen", OnScreen(Sheet(panel)), Screen()));
        // The text shows only through the scroll view, which clips it.
        const Rect shown = OnScreen(view->scrollDialog.ScrollView);
        EXPECT_TRUE(Inside("scroll view", "frame's content area", shown, Inner(panel)));
        // On a 960 pixel high window this asks for more than 288 pixels of visible text. Without
        // it, a scroll view squeezed to almost nothing would pass the containment checks.
        EXPECT_GT(shown.height, Screen().height * 0.3f) << "room to read";
        EXPECT_GE(shown.y, Child(panel, "Close").YMax() - SLACK) << "text above the Close button";
        // The lines wrap inside the scroll view's width (the label's
        // rectangle less its margins).
        engine::RichLabel* label = view->scrollDialog.messageRichLabel;
        const Rect labelRect = OnScreen(label);
        const float perUnit =
            labelRect.width /
            label->gameObject().GetComponent<engine::RectTransform>()->rect().width;
        const engine::TextMargins m = label->GetMargin();
        // Margins are in label units and are scaled before being taken off. A label 300 units wide
        // shown 600 pixels wide has perUnit 2, so margins of 10 on both sides leave 600 - 40 = 560
        // pixels. Only the width is really tested: y and height are copied from the scroll view,
        // because the text may be longer than the view and is clipped there.
        const Rect text{labelRect.x + m.left * perUnit, shown.y,
                        labelRect.width - (m.left + m.right) * perUnit, shown.height};
        EXPECT_TRUE(Inside("document text", "scroll view", text, shown));
        // The width is turned back into label units for the call. A positive height shows that
        // there is text to lay out, so the checks above did not pass on an empty label.
        EXPECT_GT(label->PreferredHeight(labelRect.width / perUnit), 0.0f);
        ExpectCaptionCentredInTheBand(panel);
        view->HideScrollDialog(false);
    }
}

// Three portrait and two landscape shapes. The 443 is 960 x 9 / 19.5 = 443.08, rounded to whole
// pixels.
INSTANTIATE_TEST_SUITE_P(WindowShapes, OptionViewLayoutTest,
                         ::testing::Values(WindowShape{"Phone540x960", 540, 960},
                                           WindowShape{"Phone19_5x9", 443, 960},
                                           WindowShape{"TallPhone1080x2400", 1080, 2400},
                                           WindowShape{"Desktop1280x720", 1280, 720},
                                           WindowShape{"Desktop1920x1080", 1920, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
