#include "game5/game5_auto_play.h"

#include <glm/geometric.hpp>
#include <limits>
#include <set>

#include "debug/auto_player.h"
#include "engine/input/input.h"
#include "engine/paint/paint_canvas.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game5/game5_scene.h"
#include "game5/game5_views.h"
#include "game5/remove_stains_controller.h"
#include "game5/soap_object.h"

namespace {

// Plays like a person: taps the instruction screen, takes hold of the soap and
// rubs it over the stain nearest to it until that spot is clean, then the next
// one, until the garment is done; then taps the result once it shows.
class Game5AutoPlay : public AutoPlayStrategy {
  public:
    bool Step() override {
        Game5Scene* scene = engine::World::Current().FindFirst<Game5Scene>();
        if (!scene) return false;
        status = scene->currentStatus;
        switch (scene->currentStatus) {
            case Game5Scene::GameStatus::Start:
                if (++waitFrames % 20 == 0) Tap(Center());
                return false;
            case Game5Scene::GameStatus::Main:
                percent = static_cast<int>(scene->removeStains->PaintPercent);
                Scrub(*scene->removeStains, *scene->soapObject);
                return false;
            case Game5Scene::GameStatus::Clear:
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
               std::to_string(spotsDone);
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

    // The dirty judged texel nearest the soap, as a point on the garment; none
    // when everything judged is clean.
    bool NearestDirt(const RemoveStainsController& remover, const glm::vec3& soap,
                     glm::vec3& target) {
        if (!remover.canvas || !remover.clothObject) return false;
        auto layer = remover.canvas->GetPaintMainTexture(remover.MaterialName());
        auto* renderer = remover.clothObject->GetComponent<engine::MeshRenderer>();
        if (!layer || !renderer || !renderer->mesh) return false;
        const engine::Transform& cloth = remover.clothObject->transform;
        const engine::Bounds bounds = renderer->mesh->GetBounds();
        const glm::vec3 size = bounds.Size();
        const glm::vec3 local = cloth.InverseTransformPoint(soap);
        const int w = layer->Width(), h = layer->Height();
        const float sx = (local.x - bounds.Min().x) / size.x * w;
        const float sy = (local.z - bounds.Min().z) / size.z * h;
        const engine::Image& pixels = layer->GetImage();
        const auto threshold = static_cast<int>(remover.alphaThreshold * 255.0f);
        float best = std::numeric_limits<float>::max();
        int found = -1;
        for (int i : remover.checkPixelIndexList) {
            if (pixels.Data()[i].a <= threshold || given.count(i)) continue;
            const float dx = (i % w + 0.5f) - sx, dy = (i / w + 0.5f) - sy;
            const float d = dx * dx + dy * dy;
            if (d < best) best = d, found = i;
        }
        if (found < 0) return false;
        if (found != spot) {
            spot = found;
            spotFrames = 0;
            ++spotsDone;
        } else if (++spotFrames > 90) {
            given.insert(found);  // a spot the soap can't reach: leave it
        }
        const float u = (found % w + 0.5f) / w, v = (found / w + 0.5f) / h;
        target = cloth.TransformPoint(
            {bounds.Min().x + u * size.x, local.y, bounds.Min().z + v * size.z});
        return true;
    }

    void Scrub(const RemoveStainsController& remover, const SoapObject& soap) {
        engine::Camera* camera = engine::Camera::Main();
        if (!camera) return;
        const float w = static_cast<float>(engine::Screen::Width());
        const float h = static_cast<float>(engine::Screen::Height());
        if (!holding) {
            finger = {w * 0.5f, h * 0.45f};
            engine::ScriptedPointer::Press(finger);
            holding = true;
            return;
        }
        const glm::vec3 at = soap.transform().GetPosition();
        glm::vec3 target;
        if (!NearestDirt(remover, at, target)) return;  // clean: the measurement catches up
        glm::vec3 error = target - at;
        error.y = 0.0f;
        // Small circles over the spot, as a hand rubs.
        ++frame;
        const glm::vec3 circle{0.12f * std::cos(frame * 0.7f), 0.0f,
                               0.12f * std::sin(frame * 0.7f)};
        const float speed = 0.13f;  // world units a frame: a brisk rub
        glm::vec3 move = error + (glm::length(error) < 0.3f ? circle : glm::vec3(0.0f));
        if (glm::length(move) > speed) move = glm::normalize(move) * speed;
        // The finger move that moves the soap by `move` (it follows the
        // finger's displacement at depth 10).
        const glm::vec3 fingerWorld = camera->ScreenToWorldPoint({finger.x, finger.y, 10.0f});
        const glm::vec3 next3 = camera->WorldToScreenPoint(fingerWorld + move);
        const glm::vec2 next{next3.x, next3.y};
        if (next.x < w * 0.03f || next.x > w * 0.97f || next.y < h * 0.03f || next.y > h * 0.97f) {
            Lift();  // out of room: lift the finger and take hold again in the middle
            return;
        }
        finger = next;
        engine::ScriptedPointer::MoveTo(finger);
    }

    Game5Scene::GameStatus status = Game5Scene::GameStatus::None;
    glm::vec2 finger{0.0f};
    bool holding = false;
    int waitFrames = 0;
    int resultFrames = 0;
    int percent = 0;
    int frame = 0;
    int spot = -1;
    int spotFrames = 0;
    int spotsDone = 0;
    std::set<int> given;
};

}  // namespace

void RegisterGame5AutoPlay() {
    AutoPlayer::RegisterStrategy("Game5_RemoveStains",
                                 [] { return std::make_unique<Game5AutoPlay>(); });
}
