/*
 * Plays the hanger game through the scripted pointer, a small action per Step call. Step looks at
 * the scene's status and hands over to the start tap, to Aim or to the result tap; only the last
 * can make it return true. Aim spreads one throw over many calls, so the finger position, the
 * target, the holding flag and the frame counters carry it from one call to the next. Status,
 * Grade and Trace only report on that state and on the scene.
 */
#include "game4/game4_auto_play.h"

#include <algorithm>
#include <cmath>

#include "autoplay/auto_play_helpers.h"
#include "autoplay/auto_player.h"
#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/render/camera.h"
#include "game4/bezier_curve_line.h"
#include "game4/game4_game_controller.h"
#include "game4/game4_hanger_object.h"
#include "game4/game4_scene.h"
#include "game4/game4_throw_planner.h"
#include "game4/game4_views.h"

namespace {

// Plays like a person: taps the instruction screen, and for each throw waits
// for the camera to settle, picks the bend that passes the obstacles with the
// most room, puts a finger down, slides it sideways by the distance that bends
// the curve that far (a hand is not exact: the aim is off by a little), lifts
// it to throw, and taps the result once it shows.
class Game4AutoPlay : public AutoPlayStrategy {
  public:
    bool Step() override {
        Game4Scene* scene = engine::World::Current().FindFirst<Game4Scene>();
        if (!scene) return false;
        status = scene->currentStatus;
        switch (scene->currentStatus) {
            case Game4Scene::GameStatus::Start:
                auto_play::TapStartScreen(waitFrames);
                return false;
            case Game4Scene::GameStatus::Main:
                if (scene->gameController) Aim(*scene->gameController);
                return false;
            case Game4Scene::GameStatus::Result:
                // A finger still down when the course ends is released before the result is
                // tapped. This lift is not counted in throws.
                if (holding) Lift(finger);
                // Any evaluation other than RankA is reported as RankD; the initial RankB stays
                // until a result is reached.
                grade = scene->evaluation == EvaluationType::RankA ? "RankA" : "RankD";
                return auto_play::TapResultScreen(scene->resultView->root, resultFrames);
            default:
                return false;
        }
    }
    // Built from the status Step last saw, so it still answers when there is no scene. The throw
    // count makes the text change after a throw even if the status stays the same.
    std::string Status() const override {
        return std::to_string(static_cast<int>(status)) + ":" + std::to_string(throws);
    }
    std::string Grade() const override { return grade; }
    std::string Trace() const override {
        Game4Scene* scene = engine::World::Current().FindFirst<Game4Scene>();
        const Game4GameController* controller = scene ? scene->gameController : nullptr;
        const glm::vec2 pointer = engine::Input::MousePosition();
        // The bend pair is the controller's actual bend, then the aimed one, so a slide that fell
        // short shows up as a difference.
        return "finger " + auto_play::TraceNumbers({finger.x, finger.y, targetX}) + " pointer " +
               auto_play::TraceNumbers({pointer.x, pointer.y}) + " bend " +
               auto_play::TraceNumbers({controller ? controller->controlPointX : 0.0f, aimed}) +
               HangerTrace(controller);
    }

  private:
    static std::string HangerTrace(const Game4GameController* controller) {
        if (!controller || !controller->hangerObject) return "";
        const Game4HangerObject& hanger = *controller->hangerObject;
        const glm::vec3 at = hanger.transform().GetPosition();
        std::string out = " hanger " + auto_play::TraceNumbers({at.x, at.z, hanger.time});
        if (hanger.curveLine) {
            const glm::vec3 c = hanger.curveLine->GetControlPosition();
            const glm::vec3 a = hanger.curveLine->StartPoint(), b = hanger.curveLine->EndPoint();
            out += " control " + auto_play::TraceNumbers({c.x, c.z}) + " curve " +
                   auto_play::TraceNumbers({a.x, a.z, b.x, b.z, hanger.curveLine->controlPoint.x}) +
                   (hanger.curveLine == controller->CurrentCurve() ? " current" : " other");
        }
        return out;
    }
    static constexpr float SLIDE_STEP = 9.0f;  // pixels per frame
    static constexpr int SETTLE_FRAMES = 24;

    void Lift(glm::vec2 at) {
        engine::ScriptedPointer::Release(at);
        holding = false;
    }
    // A roughly normal draw from the shared generator (sum of uniforms).
    static float AimError() {
        // Four draws sum to between -4 and 4, so after halving the error is at most twice
        // HAND_AIM_SPREAD, and mostly well under it.
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i) sum += engine::Random::Range(-1.0f, 1.0f);
        return sum * 0.5f * game4_planner::HAND_AIM_SPREAD;
    }

    void Aim(const Game4GameController& controller) {
        // Restarting the count outside Main makes the settling wait begin afresh for the next
        // throw.
        if (controller.currentStatus != Game4GameController::GameStatus::Main) {
            aimFrames = 0;
            return;
        }
        // The count keeps growing past the limit, so the wait is served once and the press and
        // slide calls that follow pass straight through.
        if (++aimFrames < SETTLE_FRAMES) return;
        engine::Camera* camera = engine::Camera::Main();
        if (!camera) return;
        if (!holding) {
            // Bend and error are chosen once, at the press. Drawing them again during the slide
            // would keep moving the target.
            const game4_planner::Plan plan = game4_planner::ChooseBend(controller);
            // A drag of dx world units at depth 10 bends by -4.5 dx.
            aimed = plan.bend + AimError();
            const float worldShift = -aimed / Game4GameController::BEND_PER_UNIT;
            finger = {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f};
            const float depth = Game4GameController::POINTER_DEPTH;
            // Despite its name this is the world distance covered by 100 pixels, hence the factor
            // 100 below. For a bend of 1.8 the shift is -0.4; if 100 pixels span 1 unit, the
            // target lies 40 pixels to the left.
            const float perPixel =
                camera->ScreenToWorldPoint({finger.x + 100.0f, finger.y, depth}).x -
                camera->ScreenToWorldPoint({finger.x, finger.y, depth}).x;
            targetX = finger.x + (perPixel != 0.0f ? worldShift / perPixel * 100.0f : 0.0f);
            // The target stays on the screen, so a bend that needs a longer drag comes out smaller
            // than aimed.
            targetX = std::clamp(targetX, engine::Screen::Width() * 0.02f,
                                 engine::Screen::Width() * 0.98f);
            engine::ScriptedPointer::Press(finger);
            holding = true;
            return;
        }
        // The last step covers just the remainder: 40 pixels take four steps of 9 and one of 4,
        // and the lift comes on the call after that.
        if (std::fabs(targetX - finger.x) > 0.01f) {
            finger.x += std::clamp(targetX - finger.x, -SLIDE_STEP, SLIDE_STEP);
            engine::ScriptedPointer::MoveTo(finger);
            return;
        }
        Lift(finger);
        ++throws;
        // Without this, a controller still in Main on the next call would get a new press at once.
        aimFrames = 0;
    }

    Game4Scene::GameStatus status = Game4Scene::GameStatus::None;
    std::string grade = "RankB";
    glm::vec2 finger{0.0f};
    float targetX = 0.0f;
    float aimed = 0.0f;  // the bend this throw aims at, the hand's error in it
    bool holding = false;
    int waitFrames = 0;
    int resultFrames = 0;
    int aimFrames = 0;
    int throws = 0;
};

}  // namespace

// The caller owns the player; a new one starts with its counters at zero and no finger down.
std::unique_ptr<AutoPlayStrategy> MakeGame4AutoPlay() {
    return std::make_unique<Game4AutoPlay>();
}
