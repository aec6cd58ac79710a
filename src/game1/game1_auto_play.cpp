#include "game1/game1_auto_play.h"

#include <algorithm>

#include "autoplay/auto_play_helpers.h"
#include "autoplay/auto_player.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game1/basket_controller.h"
#include "game1/cloth_fall.h"
#include "game1/game1_scene.h"
#include "game1/game1_views.h"
#include "game1/spawn_manager.h"

namespace {

// Plays like a person: taps the instruction screen, keeps a finger on the
// screen and slides it so the basket waits under each garment's landing spot,
// then taps the result once it shows.
class Game1AutoPlay : public AutoPlayStrategy {
  public:
    bool Step() override {
        Game1Scene* scene = engine::World::Current().FindFirst<Game1Scene>();
        if (!scene) return false;
        status = scene->currentStatus;
        switch (scene->currentStatus) {
            case Game1Scene::GameStatus::Start:
                auto_play::TapStartScreen(waitFrames);
                return false;
            case Game1Scene::GameStatus::Main:
                Steer(*scene);
                return false;
            case Game1Scene::GameStatus::Clear:
                if (holding) Lift();
                return auto_play::TapResultScreen(scene->resultView->root, resultFrames);
            default:
                return false;
        }
    }
    std::string Status() const override {
        return std::to_string(static_cast<int>(status)) + ":" + std::to_string(caught);
    }
    std::string Grade() const override { return "Great"; }

  private:
    void Lift() {
        engine::ScriptedPointer::Release(finger);
        holding = false;
    }

    void Steer(Game1Scene& scene) {
        BasketController* basket = scene.basketController;
        caught = basket->GetClothNum();
        engine::Camera* camera = engine::Camera::Main();
        engine::GameObject* garment = scene.spawnManager->fallObject.Get();
        if (!camera || !garment) return;
        const auto& points = garment->GetComponent<ClothFall>()->controlPointList;
        if (points.size() != 4) return;
        float error = points[3].x - basket->transform().GetPosition().x;

        float width = static_cast<float>(engine::Screen::Width());
        if (!holding) {
            finger = {width * 0.5f, engine::Screen::Height() * 0.25f};
            engine::ScriptedPointer::Press(finger);
            holding = true;
            return;
        }
        // The screen distance that moves the basket by `error` at its depth.
        glm::vec3 fingerWorld = camera->ScreenToWorldPoint({finger.x, finger.y, 10.0f});
        glm::vec3 target = camera->WorldToScreenPoint(fingerWorld + glm::vec3(error, 0.0f, 0.0f));
        float step = std::clamp(target.x - finger.x, -28.0f, 28.0f);  // a quick but human slide
        float next = finger.x + step;
        if (next < width * 0.05f || next > width * 0.95f) {
            // Out of room on this side: lift the finger and start again from the middle.
            Lift();
            return;
        }
        finger.x = next;
        engine::ScriptedPointer::MoveTo(finger);
    }

    Game1Scene::GameStatus status = Game1Scene::GameStatus::None;
    glm::vec2 finger{0.0f};
    bool holding = false;
    int waitFrames = 0;
    int resultFrames = 0;
    int caught = 0;
};

}  // namespace

std::unique_ptr<AutoPlayStrategy> MakeGame1AutoPlay() {
    return std::make_unique<Game1AutoPlay>();
}
