// What the camera shows of the laundry room on every screen shape: from the
// mix, through the glide to the washer, to the result, every edge of the
// picture looks at the room's wall or counter (never past the set into empty
// space), and the result's way on sits below the washer, not on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/ray.h"
#include "game2_fixture.h"
#include "support/case_name.h"

namespace {

struct ScreenShape {
    const char* name;
    int width, height;
    friend void PrintTo(const ScreenShape& s, std::ostream* os) { *os << s.name; }
};

class Game2FramingTest : public Game2Fixture, public ::testing::WithParamInterface<ScreenShape> {
  protected:
    std::vector<engine::Bounds> room;

    // The first object of that name (with a mesh, when `drawn`), shown or not.
    engine::GameObject* Named(const std::string& name, bool drawn = false) {
        engine::GameObject* found = nullptr;
        world.ForEachObject(
            [&](engine::GameObject& o) {
                if (!found && o.name == name && (!drawn || o.GetComponent<engine::MeshRenderer>()))
                    found = &o;
            },
            true);
        return found;
    }

    void FindRoom() {
        engine::GameObject* r = Named("Room");
        ASSERT_NE(r, nullptr);
        for (int i = 0; i < r->transform.ChildCount(); ++i)
            if (auto* mesh =
                    r->transform.GetChild(i)->gameObject().GetComponent<engine::MeshRenderer>())
                room.push_back(mesh->GetBounds());
        ASSERT_FALSE(room.empty());
    }
    // Whether the ray meets one of the room's boxes (slab test).
    bool HitsRoom(const engine::Ray& ray) const {
        for (const engine::Bounds& b : room) {
            float near = 0.0f, far = std::numeric_limits<float>::max();
            bool hit = true;
            for (int a = 0; a < 3 && hit; ++a) {
                const float lo = b.Min()[a] - 1e-3f, hi = b.Max()[a] + 1e-3f;
                if (std::abs(ray.direction[a]) < 1e-6f) {
                    hit = ray.origin[a] >= lo && ray.origin[a] <= hi;
                    continue;
                }
                float t0 = (lo - ray.origin[a]) / ray.direction[a];
                float t1 = (hi - ray.origin[a]) / ray.direction[a];
                if (t0 > t1) std::swap(t0, t1);
                near = std::max(near, t0);
                far = std::min(far, t1);
                hit = near <= far;
            }
            if (hit) return true;
        }
        return false;
    }
    // Every point along the picture's border looks at the room.
    void ExpectOnlyRoomAtTheEdges(const char* when) {
        engine::Camera& camera = *engine::Camera::Main();
        for (int k = 0; k <= 8; ++k) {
            const float f = k / 8.0f;
            for (glm::vec2 v :
                 {glm::vec2(f, 0.0f), glm::vec2(f, 1.0f), glm::vec2(0.0f, f), glm::vec2(1.0f, f)})
                EXPECT_TRUE(HitsRoom(camera.ViewportPointToRay(v)))
                    << when << ": the view at (" << v.x << ", " << v.y << ") runs off the set";
        }
    }
};

TEST_P(Game2FramingTest, TheRoomFillsThePictureFromTheMixToTheResult) {
    world.screen.width = GetParam().width;
    world.screen.height = GetParam().height;
    Enter(3);
    FindRoom();
    StartMixing();
    Step(10);
    ExpectOnlyRoomAtTheEdges("mixing");
    if (HasFailure()) return;
    scene->OnClickStartWashButton();  // the level does not matter here
    for (int i = 0; i < 60 * 15 && scene->currentStatus != Game2Scene::GameStatus::Clear; ++i) {
        Step();
        if (i % 5 == 0) ExpectOnlyRoomAtTheEdges("the wash");
        if (HasFailure()) return;
    }
    ASSERT_EQ(scene->currentStatus, Game2Scene::GameStatus::Clear);
    StepSeconds(1.0f);  // the camera has settled on the washer
    ExpectOnlyRoomAtTheEdges("the result");

    // The way on (NEXT and its tap line) lies below the washer's front.
    engine::Camera& camera = *engine::Camera::Main();
    engine::GameObject* front = Named("Front", true);
    ASSERT_NE(front, nullptr);
    const engine::Bounds washer = front->GetComponent<engine::MeshRenderer>()->GetBounds();
    const float washerBottom = camera.WorldToScreenPoint(washer.Min()).y;
    engine::Transform& next = scene->resultView->nextGameButton->transform;
    for (int i = 0; i < next.ChildCount(); ++i) {
        auto* rect = next.GetChild(i)->gameObject().GetComponent<engine::RectTransform>();
        EXPECT_LE(rect->GetScreenRect().YMax(), washerBottom)
            << next.GetChild(i)->gameObject().name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Game2FramingTest,
                         ::testing::Values(ScreenShape{"Phone9by16_540x960", 540, 960},
                                           ScreenShape{"Phone19_5by9_443x960", 443, 960},
                                           ScreenShape{"Phone19_5by9_1080x2400", 1080, 2400},
                                           ScreenShape{"Tablet3by4_768x1024", 768, 1024}),
                         CaseName());

}  // namespace
