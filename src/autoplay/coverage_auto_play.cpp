/*
 * Each frame the scene's status decides what the finger does: timed taps on the instruction and
 * result screens, and in between the subclass's Play, which steers through SlideTool. The finger
 * position and the holding flag carry the drag from one frame to the next.
 */
#include "autoplay/coverage_auto_play.h"

#include "autoplay/auto_play_helpers.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "minigame/coverage_views.h"

bool CoverageAutoPlay::Step() {
    CoverageScene* scene = engine::World::Current().FindFirst<CoverageScene>();
    if (!scene) return false;
    status = scene->currentStatus;
    switch (scene->currentStatus) {
        case CoverageScene::GameStatus::Start:
            auto_play::TapStartScreen(waitFrames);
            return false;
        case CoverageScene::GameStatus::Main:
            // Cut to a tenth of a percent: 45.67 becomes 456 and Status shows 45.6%. AutoPlayer
            // therefore sees progress only when this number or the status changes.
            permille = static_cast<int>(scene->MeasuredPercent() * 10.0f);
            Play(*scene);
            return false;
        case CoverageScene::GameStatus::Clear: {
            // The drag may still be held when play ends, and the result tap needs a finger that is
            // up.
            if (holding) Lift();
            return auto_play::TapResultScreen(scene->ResultView()->root, resultFrames);
        }
        default:
            return false;
    }
}

std::string CoverageAutoPlay::Status() const {
    return std::to_string(static_cast<int>(status)) + ":" + std::to_string(permille / 10) + "." +
           std::to_string(permille % 10) + "%";
}

void CoverageAutoPlay::Lift() {
    engine::ScriptedPointer::Release(finger);
    holding = false;
}

void CoverageAutoPlay::SlideTool(const glm::vec3& move) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    // The first call only presses; its `move` is dropped, and sliding starts with the next call.
    if (!holding) {
        finger = {w * 0.5f, h * 0.45f};
        engine::ScriptedPointer::Press(finger);
        holding = true;
        return;
    }
    // The finger move that moves the tool by `move` (the tool follows the
    // finger's displacement at depth 10).
    const glm::vec3 fingerWorld = camera->ScreenToWorldPoint({finger.x, finger.y, 10.0f});
    const glm::vec3 target = camera->WorldToScreenPoint(fingerWorld + move);
    const glm::vec2 next{target.x, target.y};
    // A 3% margin on each side: at a width of 1000, x must stay within 30 to 970. The step that
    // would leave is not made.
    if (next.x < w * 0.03f || next.x > w * 0.97f || next.y < h * 0.03f || next.y > h * 0.97f) {
        Lift();  // out of room: lift the finger and take hold again in the middle
        return;
    }
    finger = next;
    engine::ScriptedPointer::MoveTo(finger);
}
