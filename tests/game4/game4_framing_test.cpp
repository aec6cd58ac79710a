// Every obstacle of every throw is in view at the camera stop of that throw,
// with the thrower and the catcher, on a 9:16 phone, a tall 19.5:9 phone and
// a 3:4 tablet.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/tags.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/ray.h"
#include "game4/game4_character_controller.h"
#include "game4_fixture.h"
#include "support/case_name.h"

namespace {

struct ScreenShape {
    const char* name;
    int width, height;
    friend void PrintTo(const ScreenShape& s, std::ostream* os) { *os << s.name; }
};

class Game4FramingTest : public Game4Fixture, public ::testing::WithParamInterface<ScreenShape> {
  protected:
    // Whether the world point shows inside the picture, with a small margin.
    static bool InView(engine::Camera& camera, glm::vec3 p) {
        const glm::vec3 v = camera.WorldToViewportPoint(p);
        return v.z > 0.0f && v.x >= 0.01f && v.x <= 0.99f && v.y >= 0.0f && v.y <= 1.0f;
    }
};

TEST_P(Game4FramingTest, EveryObstacleOfAThrowShowsAtItsStop) {
    world.screen.width = GetParam().width;
    world.screen.height = GetParam().height;
    BootStage(0);
    engine::Camera& camera = *engine::Camera::Main();
    engine::GameObject* ground = world.FindWithTag(engine::Tag::GROUND);
    ASSERT_NE(ground, nullptr);
    const engine::Bounds lawn = ground->GetComponent<engine::MeshRenderer>()->GetBounds();
    for (Game4GameController* course : scene->gameControllerList) {
        course->Show();
        for (int type = 0; type < static_cast<int>(course->obstacleList.size()); ++type) {
            course->Setup(type);
            for (int i = 0; i < course->CurveCount(); ++i) {
                camera.transform().SetPosition(course->cameraPositionList[i]->GetPosition());
                Step();  // the camera fits the screen in its late update
                const float from = course->characterList[i]->transform().GetPosition().z;
                const float to = course->characterList[i + 1]->transform().GetPosition().z;
                for (Game4CharacterController* c :
                     {course->characterList[i], course->characterList[i + 1]})
                    EXPECT_TRUE(InView(camera, c->transform().GetPosition()))
                        << course->gameObject().name << " throw " << i << ": a character";
                // The lawn fills the picture up to its top edge.
                for (glm::vec2 corner :
                     {glm::vec2(0.0f, 1.0f), glm::vec2(0.5f, 1.0f), glm::vec2(1.0f, 1.0f)}) {
                    const engine::Ray ray = camera.ViewportPointToRay(corner);
                    ASSERT_LT(ray.direction.y, 0.0f) << "the top edge looks above the lawn";
                    const glm::vec3 ground =
                        ray.origin - ray.direction * (ray.origin.y / ray.direction.y);
                    EXPECT_LE(std::abs(ground.x), lawn.extents.x) << "past the lawn's side";
                    EXPECT_LE(ground.z, lawn.center.z + lawn.extents.z) << "past the lawn's end";
                }
                engine::Transform& set = course->ActiveObstacles()->transform;
                for (int k = 0; k < set.ChildCount(); ++k) {
                    const glm::vec3 at = set.GetChild(k)->GetPosition();
                    if (at.z < from || at.z > to) continue;
                    SCOPED_TRACE(course->gameObject().name + " layout " + std::to_string(type) +
                                 " throw " + std::to_string(i) + " " +
                                 set.GetChild(k)->gameObject().name + " at x " +
                                 std::to_string(at.x));
                    for (float side : {-0.5f, 0.5f})
                        for (float height : {0.0f, 1.3f})
                            EXPECT_TRUE(InView(camera, at + glm::vec3(side, height, 0.0f)));
                }
            }
        }
        course->Hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Game4FramingTest,
                         ::testing::Values(ScreenShape{"Phone9by16_540x960", 540, 960},
                                           ScreenShape{"Phone19_5by9_443x960", 443, 960},
                                           ScreenShape{"Phone19_5by9_1080x2400", 1080, 2400},
                                           ScreenShape{"Tablet3by4_768x1024", 768, 1024}),
                         CaseName());

}  // namespace
