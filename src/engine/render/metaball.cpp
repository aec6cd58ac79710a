#include "engine/render/metaball.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"

namespace engine {

void Metaball::OnEnable() {
    World::Current().GetSystem<MetaballRegistry>().Add(this);
}

void Metaball::OnDisable() {
    if (auto* registry = World::Current().FindSystem<MetaballRegistry>()) registry->Remove(this);
}

void MetaballRegistry::Add(Metaball* ball) {
    if (std::find(balls_.begin(), balls_.end(), ball) == balls_.end()) balls_.push_back(ball);
}

void MetaballRegistry::Remove(Metaball* ball) {
    auto it = std::find(balls_.begin(), balls_.end(), ball);
    if (it == balls_.end()) return;
    *it = balls_.back();
    balls_.pop_back();
}

void MetaballRenderer::VisitMaterials(
    const std::function<void(const Material&, bool)>& visit) const {
    for (const LayerMaterial& entry : layers)
        if (entry.material) visit(*entry.material, false);
}

void MetaballRenderer::Collect(DrawList& list, const CameraView& view) {
    lastBlobs_ = 0;
    lastLo_ = glm::vec3(std::numeric_limits<float>::max());
    lastHi_ = glm::vec3(-std::numeric_limits<float>::max());
    auto* registry = World::Current().FindSystem<MetaballRegistry>();
    if (!registry || registry->Balls().empty()) return;
    for (const LayerMaterial& entry : layers) {
        if (!entry.material) continue;
        const uint32_t first = static_cast<uint32_t>(list.indices.size());
        const uint32_t white = 0xffffffffu;
        for (Metaball* ball : registry->Balls()) {
            GameObject& o = ball->gameObject();
            if (o.GetLayer() != entry.layer || o.IsDestroying()) continue;
            const glm::vec3 c = ball->transform().GetPosition();
            const float s = ball->radius * reach;
            lastLo_ = glm::min(lastLo_, c - s);
            lastHi_ = glm::max(lastHi_, c + s);
            const glm::vec3 r = view.right * s, u = view.up * s;
            list.AddQuad({c - r - u, {-1, -1}, white}, {c - r + u, {-1, 1}, white},
                         {c + r + u, {1, 1}, white}, {c + r - u, {1, -1}, white});
            ++lastBlobs_;
        }
        list.AddDynamic(entry.material.get(), first, 0.0f, sortingOrder);
    }
}

}  // namespace engine
