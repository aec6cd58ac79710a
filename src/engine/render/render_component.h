#pragma once
// Base of everything the renderer draws (meshes, lines, particles). It holds
// the materials and the sorting order, and registers itself with the
// renderer while it is enabled on an active object.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/rect.h"

namespace engine {

class DrawList;
struct CameraView;

class RenderComponent : public Component {
  public:
    // Materials as assigned (shared with other renderers).
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    // Within one render queue, higher orders draw later (on top).
    int sortingOrder = 0;

    std::shared_ptr<Material> GetSharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of material `index`, made on first use (later
    // changes to it touch no other renderer). Null when there is no material.
    Material* GetMaterial(int index = 0);

    // World-space box around what is drawn (empty size when nothing).
    virtual Bounds GetBounds() const { return {}; }

    void OnEnable() override;
    void OnDisable() override;

    // Engine use: adds this frame's draw items for one camera.
    virtual void Collect(DrawList& list, const CameraView& view) = 0;
    // Engine use: every material this renderer may draw with, and whether
    // with a mesh (else geometry built each frame), active or not.
    virtual void VisitMaterials(
        const std::function<void(const Material& material, bool meshGeometry)>& visit) const;

  private:
    std::vector<std::shared_ptr<Material>> instances_;
};

}  // namespace engine
