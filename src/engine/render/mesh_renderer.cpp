#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/draw_list.h"

namespace engine {

Bounds MeshRenderer::GetBounds() const {
    if (!mesh) return {};
    return mesh->GetBounds().Transformed(transform().GetLocalToWorldMatrix());
}

void MeshRenderer::Collect(DrawList& list, const CameraView& view) {
    if (!mesh || mesh->vertices.empty()) return;
    glm::mat4 model = transform().GetLocalToWorldMatrix();
    float depth = view.DepthOf(glm::vec3(model[3]));
    int count = std::min(mesh->SubMeshCount(), static_cast<int>(sharedMaterials.size()));
    for (int i = 0; i < count; ++i) {
        Material* m = sharedMaterials[static_cast<size_t>(i)].get();
        if (!m || mesh->GetTriangles(i).empty()) continue;
        list.AddMesh(m, mesh.get(), i, model, depth, sortingOrder);
    }
}

void MeshRenderer::VisitMaterials(const std::function<void(const Material&, bool)>& visit) const {
    for (const auto& m : sharedMaterials)
        if (m) visit(*m, true);
}

}  // namespace engine
