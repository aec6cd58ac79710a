#pragma once
// Boots "Game4_ThrowHanger" on a stored stage and plays it through the
// scripted pointer: taps, and drags that bend the current curve by a chosen
// amount.
#include <cmath>
#include <functional>

#include "core/records/save_data.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "game4/bezier_curve_line.h"
#include "game4/game4_character_controller.h"
#include "game4/game4_game_controller.h"
#include "game4/game4_scene.h"
#include "game4/game4_views.h"
#include "support/game_fixture.h"

class Game4Fixture : public GameFixture {
  protected:
    Game4Scene* scene = nullptr;
    glm::vec2 center{270, 480};

    // Level 12, game 4, the given stage.
    void BootStage(int stageId, int level = 12) {
        SaveVisit(4, level, stageId);
        Boot("Game4_ThrowHanger");
        Step();
        scene = world.FindFirst<Game4Scene>();
        ASSERT_NE(scene, nullptr);
    }
    Game4GameController& Course() { return *scene->gameController; }
    bool RunUntil(const std::function<bool()>& done, float seconds = 10.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
        return done();
    }
    void StartPlay() {
        Tap(center);
        ASSERT_EQ(scene->currentStatus, Game4Scene::GameStatus::Main);
    }
    // Screen pixels along x that bend the current curve by `bend`.
    float PixelsFor(float bend) {
        engine::Camera* camera = engine::Camera::Main();
        const float depth = Game4GameController::POINTER_DEPTH;
        const float perPixel = camera->ScreenToWorldPoint({center.x + 1.0f, 300.0f, depth}).x -
                               camera->ScreenToWorldPoint({center.x, 300.0f, depth}).x;
        return -bend / Game4GameController::BEND_PER_UNIT / perPixel;
    }
    // Drags to bend the current curve by `bend` and lets go.
    void Throw(float bend) {
        const glm::vec2 from{center.x, 300.0f};
        Drag(from, from + glm::vec2(PixelsFor(bend), 0.0f), 8);
    }
    // Waits for the next aim phase (or the end), true when aiming again.
    bool WaitForAim() {
        RunUntil([&] { return Course().currentStatus != Game4GameController::GameStatus::Throw; });
        return Course().currentStatus == Game4GameController::GameStatus::Main;
    }
    static bool Playing(Game4CharacterController* c, const char* state) {
        return c->stateMachine->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    static template_::SaveData Stored() {
        template_::SaveData record;
        record.Load();
        return record;
    }
};
