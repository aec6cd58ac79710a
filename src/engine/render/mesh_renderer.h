#pragma once
// Draws a mesh with the object's transform; sub-mesh i uses material i.
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/render_component.h"

namespace engine {

class MeshRenderer : public RenderComponent {
  public:
    std::shared_ptr<Mesh> mesh;

    Bounds GetBounds() const override;
    void Collect(DrawList& list, const CameraView& view) override;
    void VisitMaterials(const std::function<void(const Material&, bool)>& visit) const override;
};

}  // namespace engine
