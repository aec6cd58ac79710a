#pragma once
// A visit to one of the coverage games (ironing, stains) at its first stage:
// the record says which game and level, the scene boots as the game does and
// the player drags the tool over the garment with one finger.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "core/records/save_data.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "support/game_fixture.h"

template <class Scene>
class CoverageVisitFixture : public GameFixture {
  protected:
    Scene* scene = nullptr;
    glm::vec2 center{270, 480};

    // Opens `sceneName` as the saved visit of mini-game `game` (its level
    // the same number) at stage 1, random draws seeded with `seed`.
    void Visit(const std::string& sceneName, int game, int seed) {
        engine::Random::Seed(seed);
        SaveVisit(game, game, 1);
        Boot(sceneName);
        Step();
        scene = world.FindFirst<Scene>();
        ASSERT_NE(scene, nullptr);
    }
    // Waits out the opening and taps the start card.
    void StartPlay() {
        StepSeconds(0.5f);
        Tap(center);
        ASSERT_EQ(scene->currentStatus, Scene::GameStatus::Main);
    }
    // Drags the finger from the middle of the screen so far that a tool
    // following its displacement (at depth 10) moves by `to - from`.
    void DragBy(glm::vec3 from, glm::vec3 to, int frames) {
        engine::Camera* cam = engine::Camera::Main();
        const glm::vec3 fa = cam->ScreenToWorldPoint({center.x, center.y, 10.0f});
        const glm::vec3 fb = cam->WorldToScreenPoint(fa + (to - from));
        Drag(center, {fb.x, fb.y}, frames);
    }
};
