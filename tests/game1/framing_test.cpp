// Every garment's flight stays on screen below the heads-up display, and the
// basket stays on screen across its whole band, on the desktop window and on
// tall phone shapes.
#include <string>

#include "engine/ui/rect_transform.h"
#include "game1/game1_views.h"
#include "game1/spawn_point.h"
#include "game1_play_fixture.h"

namespace {

struct ScreenShape {
    const char* name;
    int width, height;
};

class FramingTest : public Game1PlayFixture, public ::testing::WithParamInterface<ScreenShape> {
  protected:
    // The lowest edge of anything the game view shows (level and progress bar).
    float HudBottom() {
        engine::GameObject* root = scene->gameView->root;
        float bottom = static_cast<float>(world.screen.height);
        for (int i = 0; i < root->transform.ChildCount(); ++i)
            if (auto* rect =
                    root->transform.GetChild(i)->gameObject().GetComponent<engine::RectTransform>())
                bottom = std::min(bottom, rect->GetScreenRect().y);
        return bottom;
    }
    static engine::MeshRenderer* Picture(engine::GameObject* garment) {
        return garment->transform.GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();
    }
};

TEST_P(FramingTest, GarmentsFlyWhollyOnScreenBelowTheHud) {
    const ScreenShape& shape = GetParam();
    StartPlay(shape.width, shape.height);
    const float hud = HudBottom();
    ASSERT_LT(hud, shape.height * 0.9f) << "the level and the bar sit at the top";
    // Each launch point throws to both ends of its landing segment: the arcs
    // that come nearest the screen's sides and, with the launch heights, its top.
    const auto& points = scene->spawnManager->spawnPointList;
    for (int n = 0; n < 2 * static_cast<int>(points.size()); ++n) {
        engine::GameObject* g = NextGarment();
        ASSERT_NE(g, nullptr);
        const SpawnPoint* point = points[n / 2 % points.size()];
        const engine::Transform& segment = point->fallPointArea->transform;
        const float landing =
            segment.GetPosition().x + (n % 2 ? 0.5f : -0.5f) * segment.localScale.x;
        const glm::vec3 p0 = point->transform().GetPosition();
        const float d = landing - p0.x;
        g->GetComponent<ClothFall>()->SetControlPointList(p0, {p0.x + d / 3.0f, 12.0f, 0.0f},
                                                          {p0.x + 2.0f * d / 3.0f, 12.0f, 0.0f},
                                                          {landing, 0.0f, 0.0f});
        PlaceBasket(landing > 0 ? -2.3f : 2.3f);  // let it fly its whole arc
        engine::Ref<engine::GameObject> garment = g;
        float worstTop = -1e9f, worstLeft = 1e9f, worstRight = -1e9f;
        bool first = true;
        while (garment) {
            const engine::Rect box = ScreenBox(*Picture(g));
            worstTop = std::max(worstTop, box.YMax());
            worstLeft = std::min(worstLeft, box.x);
            worstRight = std::max(worstRight, box.XMax());
            if (first) {  // from the very first frame it shows
                EXPECT_GE(box.x, 0.0f) << "garment " << n << " enters past the left edge";
                EXPECT_LE(box.XMax(), static_cast<float>(shape.width))
                    << "garment " << n << " enters past the right edge";
                first = false;
            }
            Step();
        }
        EXPECT_LE(worstTop, hud) << "garment " << n << " passes behind the HUD";
        EXPECT_GE(worstLeft, 0.0f) << "garment " << n << " flies past the left edge";
        EXPECT_LE(worstRight, static_cast<float>(shape.width))
            << "garment " << n << " flies past the right edge";
    }
}

TEST_P(FramingTest, BasketStaysOnScreenAcrossItsBand) {
    const ScreenShape& shape = GetParam();
    StartPlay(shape.width, shape.height);
    auto* body = scene->basketController->root->transform.GetChild(0)
                     ->gameObject()
                     .GetComponent<engine::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    for (float x : {-2.3f, 2.3f}) {
        PlaceBasket(x);
        Step();
        const engine::Rect box = ScreenBox(*body);
        EXPECT_GE(box.x, 0.0f) << "basket at " << x;
        EXPECT_LE(box.XMax(), static_cast<float>(shape.width)) << "basket at " << x;
        EXPECT_GE(box.y, 0.0f) << "basket at " << x;
    }
}

TEST_P(FramingTest, ViewHoldsStillFromTheStartScreenIntoPlay) {
    const ScreenShape& shape = GetParam();
    world.screen.width = shape.width;
    world.screen.height = shape.height;
    Boot("Game1_CatchTheLaundry");
    Step(3);
    engine::Camera* camera = engine::Camera::Main();
    const float fov = camera->fieldOfView;
    const glm::vec3 at = camera->transform().GetPosition();
    scene = world.FindFirst<Game1Scene>();
    StepSeconds(0.6f);
    Tap({shape.width * 0.5f, shape.height * 0.5f});
    ASSERT_EQ(scene->currentStatus, Game1Scene::GameStatus::Main);
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, fov);
    EXPECT_EQ(camera->transform().GetPosition(), at);
}

INSTANTIATE_TEST_SUITE_P(Screens, FramingTest,
                         ::testing::Values(ScreenShape{"DesktopWindow540x960", 540, 960},
                                           ScreenShape{"Phone19_5by9_443x960", 443, 960},
                                           ScreenShape{"Phone19_5by9_540x1170", 540, 1170},
                                           ScreenShape{"Phone19_5by9_1080x2400", 1080, 2400},
                                           ScreenShape{"Tablet3by4_768x1024", 768, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
