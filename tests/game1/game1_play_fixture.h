#pragma once
// Boots "Game1_CatchTheLaundry" on a screen of a given size and starts play,
// with a catch target high enough that play never ends during a test.
#include <gtest/gtest.h>

#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game1/basket_controller.h"
#include "game1/cloth_fall.h"
#include "game1/game1_scene.h"
#include "game1/spawn_manager.h"
#include "support/game_fixture.h"

class Game1PlayFixture : public GameFixture {
  protected:
    Game1Scene* scene = nullptr;

    void StartPlay(int width = 540, int height = 960) {
        engine::Random::Seed(20261224);
        world.screen.width = width;
        world.screen.height = height;
        Boot("Game1_CatchTheLaundry");
        Step();
        scene = world.FindFirst<Game1Scene>();
        ASSERT_NE(scene, nullptr);
        scene->clearNum = 1000;
        StepSeconds(0.6f);
        Tap({width * 0.5f, height * 0.5f});
        ASSERT_EQ(scene->currentStatus, Game1Scene::GameStatus::Main);
    }
    // Runs frames until the spawner has a garment in flight that was launched
    // after the previous call (or returns null after 10 s).
    engine::GameObject* NextGarment() {
        for (int i = 0; i < 600; ++i) {
            engine::GameObject* g = scene->spawnManager->fallObject.Get();
            if (g && last.Get() != g) {
                last = g;
                return g;
            }
            Step();
        }
        return nullptr;
    }
    float LandingX(engine::GameObject* garment) const {
        return garment->GetComponent<ClothFall>()->controlPointList.at(3).x;
    }
    void PlaceBasket(float x) {
        glm::vec3 p = scene->basketController->transform().GetPosition();
        scene->basketController->transform().SetPosition({x, p.y, p.z});
    }
    // The box a renderer's mesh covers on screen, in pixels.
    static engine::Rect ScreenBox(const engine::MeshRenderer& r) {
        const glm::mat4 toWorld = r.transform().GetLocalToWorldMatrix();
        engine::Camera* camera = engine::Camera::Main();
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& v : r.mesh->vertices) {
            const glm::vec3 s = camera->WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(v, 1.0f)));
            lo = glm::min(lo, glm::vec2(s));
            hi = glm::max(hi, glm::vec2(s));
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

  private:
    engine::Ref<engine::GameObject> last;
};
