#include "game5/game5_auto_play.h"

#include <glm/geometric.hpp>
#include <limits>
#include <set>

#include "autoplay/coverage_auto_play.h"
#include "engine/paint/paint_canvas.h"
#include "engine/render/mesh_renderer.h"
#include "game5/game5_scene.h"
#include "game5/remove_stains_controller.h"
#include "game5/soap_object.h"

namespace {

// Plays like a person: rubs the soap over the stain nearest to it until that
// spot is clean, then the next one, until the garment is done.
class Game5AutoPlay : public CoverageAutoPlay {
  protected:
    void Play(CoverageScene& scene) override {
        const auto& game = static_cast<Game5Scene&>(scene);
        const SoapObject& soap = *game.soapObject;
        const glm::vec3 at = soap.transform().GetPosition();
        glm::vec3 target;
        if (!NearestDirt(*game.removeStains, at, target))
            return;  // clean: the measurement catches up
        glm::vec3 error = target - at;
        error.y = 0.0f;
        // Small circles over the spot, as a hand rubs.
        ++frame;
        const glm::vec3 circle{0.12f * std::cos(frame * 0.7f), 0.0f,
                               0.12f * std::sin(frame * 0.7f)};
        const float speed = 0.13f;  // world units a frame: a brisk rub
        glm::vec3 move = error + (glm::length(error) < 0.3f ? circle : glm::vec3(0.0f));
        if (glm::length(move) > speed) move = glm::normalize(move) * speed;
        SlideTool(move);
    }
    int Progress() const override { return spotsDone; }

  private:
    // The dirty judged texel nearest the soap, as a point on the garment; none
    // when everything judged is clean.
    bool NearestDirt(RemoveStainsController& remover, const glm::vec3& soap, glm::vec3& target) {
        if (!remover.IsJudgedSetFixed() || !remover.canvas || !remover.clothObject) return false;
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

    int frame = 0;
    int spot = -1;
    int spotFrames = 0;
    int spotsDone = 0;
    std::set<int> given;
};

}  // namespace

std::unique_ptr<AutoPlayStrategy> MakeGame5AutoPlay() {
    return std::make_unique<Game5AutoPlay>();
}
