#include "engine/render/render_component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace engine {

std::shared_ptr<Material> RenderComponent::GetSharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void RenderComponent::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials.front() = std::move(material);
}

Material* RenderComponent::GetMaterial(int index) {
    if (index < 0 || index >= static_cast<int>(sharedMaterials.size())) return nullptr;
    auto& slot = sharedMaterials[static_cast<size_t>(index)];
    if (!slot) return nullptr;
    if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
    auto& inst = instances_[static_cast<size_t>(index)];
    // A material assigned since the copy was made gets a copy of its own.
    if (inst != slot) {
        inst = std::make_shared<Material>(*slot);
        slot = inst;
    }
    return inst.get();
}

void RenderComponent::OnEnable() {
    gameObject().GetWorld().GetSystem<Renderer>().AddRenderer(this);
}
void RenderComponent::OnDisable() {
    gameObject().GetWorld().GetSystem<Renderer>().RemoveRenderer(this);
}

void RenderComponent::VisitMaterials(
    const std::function<void(const Material&, bool)>& visit) const {
    for (const auto& m : sharedMaterials)
        if (m) visit(*m, false);
}

}  // namespace engine
