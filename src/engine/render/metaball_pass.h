#pragma once
// Sets up the metaball liquid for the camera on its object: a liquid camera
// with the same view that draws only the blob layer into a lower-resolution
// field target, the MetaballRenderer that splats the blobs there, and a
// MetaballComposite that lays the thresholded, shaded liquid over the
// camera's picture (before the transparent queue, so glass drawn after it
// sits in front). Headless nothing is drawn and the pass costs nothing.
//
//   auto* pass = cameraObject->AddComponent<MetaballPass>();
//   pass->layers = {{LayerMask::DETERGENT1, blueLiquid}, ...};
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/metaball.h"
#include "engine/render/render_component.h"

namespace engine {

class Camera;
class RenderTexture;

// Draws the field target with its material over the part of the view the
// blobs of `blobs` can reach (nothing when there are none).
class MetaballComposite : public RenderComponent {
  public:
    const MetaballRenderer* blobs = nullptr;

    void Collect(DrawList& list, const CameraView& view) override;
};

class MetaballPass : public Component {
  public:
    // Layer of the blob renderer, seen by the liquid camera alone (the
    // camera on this object stops drawing it).
    int passLayer = 4;
    float resolutionScale = 0.25f;  // field target size against the screen
    std::vector<MetaballRenderer::LayerMaterial> layers;
    float reach = 2.2f;
    // Made from MetaballCompositeShader() when not set.
    std::shared_ptr<Material> compositeMaterial;

    void Awake() override;
    void LateUpdate() override;

    Camera* LiquidCamera() const { return liquidCamera_; }
    MetaballRenderer* Blobs() const { return blobs_; }
    const std::shared_ptr<RenderTexture>& FieldTarget() const { return target_; }

  private:
    void FitTarget();

    Camera* camera_ = nullptr;
    Camera* liquidCamera_ = nullptr;
    MetaballRenderer* blobs_ = nullptr;
    MetaballComposite* composite_ = nullptr;
    std::shared_ptr<RenderTexture> target_;
};

}  // namespace engine
