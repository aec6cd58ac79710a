#pragma once
// Gives a scene's meshes one of several prepared material sets; the set in
// force is shared by the whole process.
#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class StageColors : public engine::Component {
  public:
    struct StageColor {
        std::vector<std::shared_ptr<engine::Material>> MaterialList;
    };

    std::vector<engine::MeshRenderer*> rendererList;
    std::vector<StageColor> stageColorList;
    static inline int StageColorType = 1;

    void Awake() override;
    void Apply(int colorType);
};
