// The sandboxes' 3D objects stay clear of their text in every screen shape:
// the paint sandbox's iron, wherever it is dragged on its area, stays between
// the title and the readouts, and the bubble sandbox's ball never rolls under
// its counter. Their screens also pass the layout check.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "debug/effect_sandboxes.h"
#include "debug/test_paint.h"
#include "debug_scene_support.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/label.h"
#include "game3/iron_object.h"
#include "ui/layout_walker.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};
void PrintTo(const Shape& s, std::ostream* out) {
    *out << s.name;
}

class SandboxFramingTest : public DebugSceneFixture, public ::testing::WithParamInterface<Shape> {
  protected:
    void OpenAt(const std::string& scene) {
        world.screen.width = GetParam().width;
        world.screen.height = GetParam().height;
        Open(scene);
        Step();
    }
    // The box an object's meshes cover on screen (pixels).
    static engine::Rect OnScreen(engine::GameObject& o) {
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (engine::MeshRenderer* r : o.GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::Bounds b = r->GetBounds();
            for (int k = 0; k < 8; ++k) {
                const glm::vec3 corner{k & 1 ? b.Max().x : b.Min().x, k & 2 ? b.Max().y : b.Min().y,
                                       k & 4 ? b.Max().z : b.Min().z};
                const glm::vec3 s = engine::Camera::Main()->WorldToScreenPoint(corner);
                lo = glm::min(lo, glm::vec2(s));
                hi = glm::max(hi, glm::vec2(s));
            }
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    static engine::Rect TextBox(engine::Label* label) {
        return label->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect();
    }
    engine::Label* LabelNamed(const std::string& name) {
        for (engine::Label* l : world.FindAll<engine::Label>())
            if (l->gameObject().name == name) return l;
        return nullptr;
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        const engine::Rect both = engine::Rect::Intersect(a, b);
        return both.width > 0 && both.height > 0;
    }
    void ExpectLayoutCheckPasses() {
        for (const layout_check::Fault& f : layout_check::Check(world))
            ADD_FAILURE() << layout_check::Describe(f);
    }
};

TEST_P(SandboxFramingTest, TheIronStaysBetweenTheTitleAndTheReadoutsAllOverItsArea) {
    OpenAt("TestPaint");
    auto* iron = world.FindFirst<IronObject>();
    ASSERT_NE(iron, nullptr);
    engine::Label* hint = LabelNamed("Hint");
    engine::Label* readout = LabelNamed("Readout");
    engine::Label* debug = LabelNamed("Debug");
    ASSERT_TRUE(hint && readout && debug);
    const glm::vec3 middle = iron->dragArea->transform.GetPosition();
    const glm::vec3 half = iron->dragArea->transform.localScale * 0.5f;
    const glm::vec3 start = iron->transform().GetPosition();
    for (float dx : {-1.0f, 0.0f, 1.0f})
        for (float dz : {-1.0f, 0.0f, 1.0f}) {
            iron->transform().SetPosition(
                {middle.x + dx * half.x, start.y, middle.z + dz * half.y});
            Step();
            const engine::Rect box = OnScreen(iron->gameObject());
            SCOPED_TRACE("iron at (" + std::to_string(dx) + ", " + std::to_string(dz) + ")");
            EXPECT_GE(box.x, 0.0f);
            EXPECT_LE(box.XMax(), static_cast<float>(GetParam().width));
            EXPECT_LT(box.YMax(), TextBox(hint).y + TextBox(hint).height * 0.5f)
                << "under the hint";
            EXPECT_FALSE(Overlap(box, TextBox(readout))) << "over the readout";
            EXPECT_FALSE(Overlap(box, TextBox(debug))) << "over the debug label";
        }
    ExpectLayoutCheckPasses();
}

TEST_P(SandboxFramingTest, TheBallNeverRollsUnderTheBubbleCounter) {
    OpenAt("TestBubble");
    auto* view = world.FindFirst<BubbleParticleTestView>();
    ASSERT_NE(view, nullptr);
    view->OnClickBubbleButton();
    Step();
    EXPECT_EQ(view->bubbleCountText->text, "1");
    engine::GameObject* plate = &view->bubbleCountText->transform().GetParent()->gameObject();
    const engine::Rect counter = plate->GetComponent<engine::RectTransform>()->GetScreenRect();
    view->OnClickMoveBallButton();
    for (int i = 0; i < 600 && view->isBallMove; ++i) {
        EXPECT_FALSE(Overlap(OnScreen(*view->ball), counter))
            << "ball at z " << view->ball->transform.GetPosition().z;
        Step();
    }
    EXPECT_FALSE(view->isBallMove) << "the roll ends";
    ExpectLayoutCheckPasses();
}

INSTANTIATE_TEST_SUITE_P(Shapes, SandboxFramingTest,
                         ::testing::Values(Shape{"Phone540x960", 540, 960},
                                           Shape{"Tall443x960", 443, 960},
                                           Shape{"Tall1080x2400", 1080, 2400},
                                           Shape{"Tablet768x1024", 768, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
