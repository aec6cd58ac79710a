#pragma once
// Boots "Game2_MixDetergent" with a stored record naming the stage, and
// plays it through the scripted pointer as a finger would.
#include "core/records/save_data.h"
#include "engine/random/random.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game2/detergent_metaball_object.h"
#include "game2/detergent_mix_bar.h"
#include "game2/game2_data_manager.h"
#include "game2/game2_scene.h"
#include "game2/game2_views.h"
#include "game2/game2_wash_controller.h"
#include "game2/injection_detergent_object.h"
#include "support/game_fixture.h"

class Game2Fixture : public GameFixture {
  protected:
    Game2Scene* scene = nullptr;
    InjectionDetergentObject* pour = nullptr;
    Game2DataManager* data = nullptr;
    glm::vec2 center{270, 480};

    // Boots the scene with the stage `stageId` at `level` and runs its first frame.
    void Enter(int stageId, int level = 5) {
        engine::Random::Seed(20261224);  // the drops leave the spouts the same way every run
        SaveVisit(2, level, stageId);
        Boot("Game2_MixDetergent");
        Step();
        scene = world.FindFirst<Game2Scene>();
        ASSERT_NE(scene, nullptr);
        pour = scene->injectionDetergent;
        data = Game2DataManager::Instance();
    }
    void StartMixing() {
        Tap(center);
        ASSERT_EQ(scene->currentStatus, Game2Scene::GameStatus::MixDetergent);
    }
    static glm::vec2 CentreOf(engine::Component* c) {
        engine::Rect r = c->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    glm::vec2 ButtonAt(int slot) { return CentreOf(scene->gameView->detergentButtonList[slot]); }
    // Holds a detergent button for `seconds`, then lets go.
    void Pour(int slot, float seconds) {
        engine::ScriptedPointer::Press(ButtonAt(slot));
        StepSeconds(seconds);
        engine::ScriptedPointer::Release(ButtonAt(slot));
        Step();
    }
    int Made(int slot) {
        int n = 0;
        for (auto* d : world.FindAll<DetergentMetaballObject>())
            if (d->Index() == slot && !d->gameObject().IsDestroying()) ++n;
        return n;
    }
};
