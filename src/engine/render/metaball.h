#pragma once
// Liquid drawn as metaballs. Every `Metaball` (a point with a radius on some
// scene object) is splatted by a `MetaballRenderer` as a soft, camera-facing
// blob with the material its object's layer maps to; blobs that come close
// melt into one field. The field is drawn into an offscreen target by a
// liquid camera and turned into a surface by `MetaballComposite` (see
// metaball_pass.h, which sets the two up for a camera).
//
// Blob materials use MetaballBlobShader(): the material's "_Color" tints its
// blobs, so changing that colour recolours every blob of the layer at once.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/system.h"
#include "engine/render/render_component.h"

namespace engine {

class Material;
class Shader;

// One blob of liquid at its object's position.
class Metaball : public Component {
  public:
    float radius = 0.1f;  // the radius a lone blob shows at

    void OnEnable() override;
    void OnDisable() override;
};

// The live metaballs of one world.
class MetaballRegistry : public System {
  public:
    const std::vector<Metaball*>& Balls() const { return balls_; }
    void Add(Metaball* ball);
    void Remove(Metaball* ball);

  private:
    std::vector<Metaball*> balls_;  // removal swaps with the last
};

// Splats the metaballs of the mapped layers, one draw per layer. Put it on
// an object whose layer only the liquid camera draws.
class MetaballRenderer : public RenderComponent {
  public:
    struct LayerMaterial {
        int layer = 0;
        std::shared_ptr<Material> material;  // a MetaballBlobShader() material
    };
    std::vector<LayerMaterial> layers;
    // How far a blob's field reaches, in radii; with the blob shader's
    // falloff a lone blob then shows at about its radius.
    float reach = 2.2f;

    void Collect(DrawList& list, const CameraView& view) override;
    void VisitMaterials(const std::function<void(const Material&, bool)>& visit) const override;

    // Blobs splatted by the last Collect, and the world box their reach
    // covers (empty when none).
    int LastBlobCount() const { return lastBlobs_; }
    const glm::vec3& LastLow() const { return lastLo_; }
    const glm::vec3& LastHigh() const { return lastHi_; }

  private:
    int lastBlobs_ = 0;
    glm::vec3 lastLo_{0.0f}, lastHi_{0.0f};
};

// The shaders of the liquid: blob splats into the field target, and the
// composite that thresholds the field, shades it and tints it.
std::shared_ptr<Shader> MetaballBlobShader();
std::shared_ptr<Shader> MetaballCompositeShader();

}  // namespace engine
