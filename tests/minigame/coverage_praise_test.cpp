// The praise pictures of the coverage games (ironing, stains) pop up where the
// tool is: wherever the tool is taken, on every screen shape, each picture
// stays whole inside the safe area and below the heads-up display for its
// whole rise.
#include <gtest/gtest.h>

#include <string>

#include "core/routing/app_manager.h"
#include "engine/random/random.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game3/game3_scene.h"
#include "game3/iron_object.h"
#include "game3/paint_manager.h"
#include "game5/game5_scene.h"
#include "game5/remove_stains_controller.h"
#include "game5/soap_object.h"
#include "minigame/coverage_views.h"
#include "minigame/praise_text_manager.h"
#include "support/game_fixture.h"

namespace {

// Provokes one praise picture after another at the limits of the tool's drag area and follows each
// on screen until it is gone. SetUp boots the scene and keeps pointers to the tool, the painter
// and the painter's share. The test then switches off the tool and painter and drives them by
// hand: it places the tool, raises the share past the next step, runs a frame and finds the new
// picture. Tool and share must be set before that frame, because the picture appears during it.
struct PraiseCase {
    const char* name;
    int game;  // 3 or 5
    int width, height;
    engine::ScreenRect safeArea;  // empty: the whole screen
};

class CoveragePraiseTest : public GameFixture, public ::testing::WithParamInterface<PraiseCase> {
  protected:
    CoverageScene* scene = nullptr;
    DraggedTool* tool = nullptr;
    // Points into the live painter component, so writing through it changes the share the scene
    // reads; it is valid only while that component exists.
    float* percent = nullptr;  // the painter's measured share
    // Held as the base type because the two games use different painter classes and the test only
    // needs to switch it off.
    engine::Component* painter = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        const PraiseCase& c = GetParam();
        world.screen.width = c.width;
        world.screen.height = c.height;
        world.screen.safeArea = c.safeArea;
        engine::Random::Seed(11);
        SaveVisit(c.game, 5, 1);
        Boot(AppManager::SceneNameOf(c.game));
        Step();
        if (c.game == 3) {
            auto* s = world.FindFirst<Game3Scene>();
            scene = s;
            tool = s->ironObject;
            percent = &s->paintController->PaintPercent;
            painter = s->paintController;
        } else {
            auto* s = world.FindFirst<Game5Scene>();
            scene = s;
            tool = s->soapObject;
            percent = &s->removeStains->PaintPercent;
            painter = s->removeStains;
        }
        ASSERT_NE(scene, nullptr);
    }
    // The lowest edge of the display along the top, in screen pixels.
    float HudBottom() {
        // Takes the lowest lower edge among the level text and the two named children. A missing
        // child fails the test but is left out of the minimum, so the others still give a usable
        // limit.
        engine::GameObject* root = scene->GameView()->root;
        float bottom = scene->GameView()->levelText->rectTransform()->GetScreenRect().y;
        for (const char* name : {"ProgressFrame", "Percent"}) {
            engine::Transform* t = root->transform.Find(name);
            EXPECT_NE(t, nullptr) << name;
            if (t)
                bottom = std::min(
                    bottom,
                    t->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect().y);
        }
        return bottom;
    }
};

TEST_P(CoveragePraiseTest, EveryPraiseStaysInsideTheSafeAreaAndBelowTheDisplay) {
    StepSeconds(0.5f);
    Tap({world.screen.width * 0.5f, world.screen.height * 0.5f});
    ASSERT_EQ(scene->currentStatus, CoverageScene::GameStatus::Main);
    painter->SetEnabled(false);  // the share is set by hand
    tool->SetEnabled(false);     // and the tool put by hand

    const engine::ScreenRect safe = engine::Screen::SafeArea();
    const float hud = HudBottom();
    ASSERT_GT(hud, safe.y + 200.0f) << "the display leaves room for the game";
    // The far corners and edges of where the tool can go.
    const glm::vec3 c = tool->dragArea->transform.GetPosition();
    // Half the scale is the distance from the centre to an edge. The area's y scale is laid along
    // world z when the tool is placed, so spot (-1, 1) means least x and greatest z.
    const glm::vec3 s = tool->dragArea->transform.localScale * 0.5f;
    const glm::vec2 spots[] = {{1, 0}, {1, 1}, {-1, 1}, {-1, -1}};
    // Each turn lifts the share just past the next fifth of the goal. With a gain of 1 the values
    // are 20.01, 40.01, 60.01 and 80.01; with a gain of 2 they would be half as far apart. The
    // extra 0.01 keeps rounding from leaving the share short of the step.
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 at = spots[i];
        const float y = tool->transform().GetPosition().y;
        tool->transform().SetPosition({c.x + s.x * at.x, y, c.z + s.y * at.y});
        *percent = (i + 1) * 0.2f / scene->ProgressGain() * 100.0f + 0.01f;
        Step();
        // Exactly one new praise per spot; a skipped or doubled one would put the later spots out
        // of step with their shares.
        ASSERT_EQ(scene->praiseTextCount, i + 1);
        // The new picture is the one whose clock still reads zero, so the search has to come right
        // after the single step that created it.
        PraiseTextManager* praise = nullptr;
        for (PraiseTextManager* p : world.FindAll<PraiseTextManager>())
            if (p->nowTime == 0.0f) praise = p;
        ASSERT_NE(praise, nullptr);
        auto* rect = praise->gameObject().GetComponent<engine::RectTransform>();
        // Its whole rise, frame by frame.
        for (int frame = 0; frame < 70 && praise; ++frame) {
            const engine::Rect r = rect->GetScreenRect();
            const std::string where =
                "spot " + std::to_string(i) + " frame " + std::to_string(frame) + ": praise (" +
                std::to_string(r.x) + ", " + std::to_string(r.y) + ") - (" +
                std::to_string(r.XMax()) + ", " + std::to_string(r.YMax()) + ")";
            ASSERT_GE(r.x, safe.x - 0.5f) << where;
            ASSERT_LE(r.XMax(), safe.x + safe.width + 0.5f) << where;
            ASSERT_GE(r.y, safe.y - 0.5f) << where;
            ASSERT_LE(r.YMax(), hud + 0.5f) << where << " display bottom " << hud;
            // The raw pointer can't tell that its object died during the step. The Ref is taken
            // beforehand and tests false afterwards, which stops the loop before rect is used
            // again.
            engine::Ref<PraiseTextManager> alive = praise;
            Step();
            if (!alive) praise = nullptr;
        }
    }
}

// The notched stain case also insets the sides: x runs from 40 to 1040 of 1080, so a picture can
// be whole on the screen and still fail. The notched ironing case keeps the full width and limits
// only y, from 70 to 2300.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CoveragePraiseTest,
    ::testing::Values(PraiseCase{"Iron9x16", 3, 540, 960, {}},
                      PraiseCase{"IronTall", 3, 443, 960, {}},
                      PraiseCase{"IronTallNotched", 3, 1080, 2400, {0, 70, 1080, 2230}},
                      PraiseCase{"IronTablet", 3, 768, 1024, {}},
                      PraiseCase{"Soap9x16", 5, 540, 960, {}},
                      PraiseCase{"SoapTall", 5, 443, 960, {}},
                      PraiseCase{"SoapTallNotched", 5, 1080, 2400, {40, 70, 1000, 2230}},
                      PraiseCase{"SoapTablet", 5, 768, 1024, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
