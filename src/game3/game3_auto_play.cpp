#include "game3/game3_auto_play.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "debug/auto_player.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game3/game3_scene.h"
#include "game3/game3_views.h"
#include "game3/iron_object.h"
#include "game3/paint_manager.h"

namespace {

// Plays like a person: taps the instruction screen, holds the iron and slides
// it across the garment in overlapping passes, row after row, sweeping again
// until the garment is done, then taps the result once it shows.
class Game3AutoPlay : public AutoPlayStrategy {
  public:
    bool Step() override {
        Game3Scene* scene = engine::World::Current().FindFirst<Game3Scene>();
        if (!scene) return false;
        status = scene->currentStatus;
        switch (scene->currentStatus) {
            case Game3Scene::GameStatus::Start:
                if (++waitFrames % 20 == 0) Tap(Center());
                return false;
            case Game3Scene::GameStatus::Main:
                percent = static_cast<int>(scene->paintController->PaintPercent);
                Iron(*scene->ironObject);
                return false;
            case Game3Scene::GameStatus::Clear:
                if (holding) Lift();
                if (scene->resultView->root && scene->resultView->root->ActiveSelf() &&
                    ++resultFrames == 30) {
                    Tap(Center());
                    return true;
                }
                return false;
            default:
                return false;
        }
    }
    std::string Status() const override {
        return std::to_string(static_cast<int>(status)) + ":" + std::to_string(percent) + ":" +
               std::to_string(waypoint);
    }
    std::string Grade() const override { return "Great"; }

  private:
    static glm::vec2 Center() {
        return {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
    }
    static void Tap(glm::vec2 at) {
        engine::ScriptedPointer::Press(at);
        engine::ScriptedPointer::Release(at);
    }
    void Lift() {
        engine::ScriptedPointer::Release(finger);
        holding = false;
    }

    // The passes: rows across the drag area, left to right and back, each
    // sweep shifted by half a row from the last.
    glm::vec3 Waypoint(const IronObject& iron) const {
        const glm::vec3 c = iron.dragArea->transform.GetPosition();
        const glm::vec3 s = iron.dragArea->transform.localScale;
        const int rows = 9;
        const int sweep = waypoint / (rows * 2);
        const int i = waypoint % (rows * 2);
        const int row = i / 2;
        const bool leftToRight = row % 2 == 0;
        const bool end = i % 2 == 1;
        const float shift = (sweep % 2) * 0.5f;
        const float z = c.z - s.y * 0.5f + s.y * (row + 0.5f * (1 - shift) + shift * 0.5f) / rows;
        const float side = (leftToRight == end) ? 0.5f : -0.5f;
        return {c.x + s.x * side * 0.96f, c.y, std::clamp(z, c.z - s.y * 0.48f, c.z + s.y * 0.48f)};
    }

    void Iron(const IronObject& iron) {
        engine::Camera* camera = engine::Camera::Main();
        if (!camera || !iron.dragArea) return;
        const float w = static_cast<float>(engine::Screen::Width());
        const float h = static_cast<float>(engine::Screen::Height());
        if (!holding) {
            finger = {w * 0.5f, h * 0.45f};
            engine::ScriptedPointer::Press(finger);
            holding = true;
            return;
        }
        glm::vec3 error = Waypoint(iron) - iron.transform().GetPosition();
        error.y = 0.0f;
        if (glm::length(error) < 0.08f) {
            ++waypoint;
            return;
        }
        const float speed = 0.11f;  // world units a frame: a steady, human pass
        const glm::vec3 move = glm::length(error) > speed ? glm::normalize(error) * speed : error;
        // The finger move that moves the iron by `move` (the iron follows the
        // finger's displacement at depth 10).
        const glm::vec3 fingerWorld = camera->ScreenToWorldPoint({finger.x, finger.y, 10.0f});
        const glm::vec3 target = camera->WorldToScreenPoint(fingerWorld + move);
        const glm::vec2 next{target.x, target.y};
        if (next.x < w * 0.03f || next.x > w * 0.97f || next.y < h * 0.03f || next.y > h * 0.97f) {
            Lift();  // out of room: lift the finger and take hold again in the middle
            return;
        }
        finger = next;
        engine::ScriptedPointer::MoveTo(finger);
    }

    Game3Scene::GameStatus status = Game3Scene::GameStatus::None;
    glm::vec2 finger{0.0f};
    bool holding = false;
    int waitFrames = 0;
    int resultFrames = 0;
    int waypoint = 0;
    int percent = 0;
};

}  // namespace

void RegisterGame3AutoPlay() {
    AutoPlayer::RegisterStrategy("Game3_IronTheLaundry",
                                 [] { return std::make_unique<Game3AutoPlay>(); });
}
