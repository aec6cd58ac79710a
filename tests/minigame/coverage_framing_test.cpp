// The coverage games' play area on every screen shape: the garment shows
// whole between the start card (or the display) and "Tap to start", the tool
// stays whole on screen wherever the finger drags it, and the background
// (the wash board, the floor under the ironing board) fills the screen.
#include <gtest/gtest.h>

#include <string>

#include "core/routing/app_manager.h"
#include "engine/core/transform.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game3/game3_scene.h"
#include "game3/iron_object.h"
#include "game3/paint_manager.h"
#include "game5/game5_scene.h"
#include "game5/remove_stains_controller.h"
#include "game5/soap_object.h"
#include "minigame/coverage_views.h"
#include "support/game_fixture.h"

namespace {

// Boots each coverage scene on a given screen shape and compares screen boxes in pixels. SetUp
// finds the scene, its dragged tool and its garment for either game, and the tests share them, so
// the checks below don't branch on the scene type. Meshes are projected through the main camera by
// OnScreen, interface parts come from ScreenRectOf, and Inside compares the two with a small
// tolerance. The garment is measured in the start view, before any tap, while the tool test must
// first tap its way into play.
struct FramingCase {
    const char* name;
    int game;  // 3 or 5
    int width, height;
    engine::ScreenRect safeArea;  // empty: the whole screen
};

// Prints the two opposite corners instead of a size, so a failing edge can be read straight
// against the limit it crossed.
std::string Show(const engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") - (" +
           std::to_string(r.XMax()) + ", " + std::to_string(r.YMax()) + ")";
}

// The fixture already derives from GameFixture, so the parameter comes in through
// WithParamInterface instead of TestWithParam, which would bring a second test base class.
class CoverageFramingTest : public GameFixture, public ::testing::WithParamInterface<FramingCase> {
  protected:
    CoverageScene* scene = nullptr;
    DraggedTool* tool = nullptr;
    engine::GameObject* garment = nullptr;
    engine::ScreenRect safe;

    void SetUp() override {
        GameFixture::SetUp();
        const FramingCase& c = GetParam();
        // Size and safe area are in place before Boot, so the scene is built and takes its first
        // step on the shape under test.
        world.screen.width = c.width;
        world.screen.height = c.height;
        world.screen.safeArea = c.safeArea;
        // Seeded before the boot, so draws from the engine's generator repeat from run to run.
        engine::Random::Seed(3);
        SaveVisit(c.game, 5, 1);
        Boot(AppManager::SceneNameOf(c.game));
        Step();
        if (c.game == 3) {
            auto* s = world.FindFirst<Game3Scene>();
            scene = s;
            tool = s->ironObject;
            garment = s->paintController->Cloth();
        } else {
            auto* s = world.FindFirst<Game5Scene>();
            scene = s;
            tool = s->soapObject;
            garment = s->removeStains->clothObject;
        }
        ASSERT_NE(scene, nullptr);
        safe = engine::Screen::SafeArea();
    }
    // The screen box around a renderer's mesh as it lies now.
    engine::Rect OnScreen(const engine::MeshRenderer& r) {
        // The box starts inside out, so the first vertex replaces both corners.
        glm::vec2 lo{1e9f}, hi{-1e9f};
        for (const glm::vec3& v : r.mesh->vertices) {
            // Each vertex is projected on its own; projecting the corners of a bounding box could
            // give a larger box for a turned mesh and fail a garment that fits.
            const glm::vec3 s =
                engine::Camera::Main()->WorldToScreenPoint(r.transform().TransformPoint(v));
            lo = glm::min(lo, glm::vec2(s));
            hi = glm::max(hi, glm::vec2(s));
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    ::testing::AssertionResult Inside(const engine::Rect& r, float left, float bottom, float right,
                                      float top) {
        // Half a pixel of slack absorbs rounding: with a left limit of 0, an edge at -0.4 passes
        // and one at -0.6 fails.
        if (r.x >= left - 0.5f && r.XMax() <= right + 0.5f && r.y >= bottom - 0.5f &&
            r.YMax() <= top + 0.5f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << Show(r) << " is not inside " << Show({left, bottom, right - left, top - bottom});
    }
    engine::Rect ScreenRectOf(engine::GameObject* root, const char* name) {
        engine::Transform* t = root->transform.Find(name);
        // ASSERT_NE can't be used in a function that returns a value, so a missing child is
        // recorded here and the caller goes on with an empty rectangle.
        EXPECT_NE(t, nullptr) << name;
        return t ? t->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect()
                 : engine::Rect{};
    }
};

TEST_P(CoverageFramingTest, TheGarmentShowsWholeBetweenTheCardAndTapToStart) {
    const engine::Rect card = ScreenRectOf(scene->StartView()->root, "Backdrop");
    const engine::Rect tap = ScreenRectOf(scene->StartView()->root, "TapBackdrop");
    const engine::Rect level = scene->GameView()->levelText->rectTransform()->GetScreenRect();
    const engine::Rect bar = ScreenRectOf(scene->GameView()->root, "ProgressFrame");
    // Screen y grows upward, so a rectangle's y is its lower edge; the smallest of the three is
    // the lowest thing hanging over the garment.
    const float top = std::min({card.y, level.y, bar.y});
    const engine::Rect cloth = OnScreen(*garment->GetComponent<engine::MeshRenderer>());
    EXPECT_TRUE(Inside(cloth, safe.x, tap.YMax(), safe.x + safe.width, top));
    // Not lost in the middle either: the sheet spans most of the room's narrower side.
    const float room = std::min(safe.width, top - tap.YMax());
    // Room is the narrower of the safe width and the free height. With 540 pixels of room, the
    // garment's longer side must exceed 324.
    EXPECT_GT(std::max(cloth.width, cloth.height), room * 0.6f) << Show(cloth);
    EXPECT_TRUE(Inside(card, safe.x, safe.y, safe.x + safe.width, safe.y + safe.height));
    EXPECT_TRUE(Inside(tap, safe.x, safe.y, safe.x + safe.width, safe.y + safe.height));
}

TEST_P(CoverageFramingTest, TheToolStaysWholeOnScreenWhereverItIsDragged) {
    StepSeconds(0.5f);
    const glm::vec2 mid{world.screen.width * 0.5f, world.screen.height * 0.5f};
    Tap(mid);
    // Stops here if the tap didn't start play, since the drags below are meant for a game in its
    // Main status.
    ASSERT_EQ(scene->currentStatus, CoverageScene::GameStatus::Main);
    // Based on the longer side so that sideways drags overshoot a portrait screen. At 540x960 a
    // drag covers 960 * 0.45 = 432 pixels, taking the finger from x = 270 to 702, well past the
    // right edge.
    const float reach = static_cast<float>(std::max(world.screen.width, world.screen.height));
    const glm::vec2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}};
    // The scene isn't rebuilt between directions, so each one carries on from the state the
    // previous one left. Diagonals aren't normalised and move the full distance on both axes.
    for (glm::vec2 d : directions) {
        // Three long drags that way, each from the middle of the screen.
        for (int i = 0; i < 3; ++i) Drag(mid, mid + d * reach * 0.45f, 30);
        for (engine::MeshRenderer* r :
             tool->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
            if (r->gameObject().name == "Shadow") continue;  // a soft blob on the cloth
            EXPECT_TRUE(
                Inside(OnScreen(*r), safe.x, safe.y, safe.x + safe.width, safe.y + safe.height))
                << r->gameObject().name << " after dragging (" << d.x << ", " << d.y << ")";
        }
    }
}

TEST_P(CoverageFramingTest, TheBackgroundFillsTheScreen) {
    // What the screen's edges see on the ground is the board (stains) or the
    // floor (ironing): every ray from the edge meets it inside its bounds.
    const char* ground = GetParam().game == 5 ? "WashBoard" : "Floor";
    engine::MeshRenderer* back = nullptr;
    for (engine::MeshRenderer* r : world.FindAll<engine::MeshRenderer>())
        if (r->gameObject().name == ground) back = r;
    // Ends the test before the bounds are read through a null pointer when no renderer has that
    // name.
    ASSERT_NE(back, nullptr) << ground;
    const engine::Bounds b = back->GetBounds();
    const float w = static_cast<float>(world.screen.width);
    const float h = static_cast<float>(world.screen.height);
    // Nine steps along each of the four sides give 36 rays; the corners are visited twice. On a
    // 540 pixel width, i = 4 lands on x = 270.
    for (int i = 0; i <= 8; ++i)
        for (glm::vec2 s : {glm::vec2(w * i / 8.0f, 0), glm::vec2(w * i / 8.0f, h),
                            glm::vec2(0, h * i / 8.0f), glm::vec2(w, h * i / 8.0f)}) {
            const engine::Ray ray = engine::Camera::Main()->ScreenPointToRay(s);
            // The ray must point downward: a level one would divide by zero below, and a rising
            // one from above the ground would give a negative t, a point behind the camera.
            ASSERT_LT(ray.direction.y, 0.0f) << "the screen's edge looks above the horizon";
            // Solves origin.y + t * direction.y for the top of the ground's bounds. From height 10
            // down to 0 with a direction.y of -0.5, t is 20.
            const float t = (b.Max().y - ray.origin.y) / ray.direction.y;
            const glm::vec3 p = ray.origin + ray.direction * t;
            EXPECT_TRUE(p.x >= b.Min().x && p.x <= b.Max().x && p.z >= b.Min().z &&
                        p.z <= b.Max().z)
                << "screen point (" << s.x << ", " << s.y << ") sees the ground at (" << p.x << ", "
                << p.z << "), off the " << ground;
        }
}

// Both games run the same four shapes. Only the notched ones set a safe area: y from 60 to 2310 on
// a 2400 pixel screen, leaving 60 pixels below and 90 above. The names become test name suffixes,
// so they must be unique and use only characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CoverageFramingTest,
    ::testing::Values(FramingCase{"Iron9x16", 3, 540, 960, {}},
                      FramingCase{"IronTall", 3, 443, 960, {}},
                      FramingCase{"IronTallNotched", 3, 1080, 2400, {0, 60, 1080, 2250}},
                      FramingCase{"IronTablet", 3, 768, 1024, {}},
                      FramingCase{"Soap9x16", 5, 540, 960, {}},
                      FramingCase{"SoapTall", 5, 443, 960, {}},
                      FramingCase{"SoapTallNotched", 5, 1080, 2400, {0, 60, 1080, 2250}},
                      FramingCase{"SoapTablet", 5, 768, 1024, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
