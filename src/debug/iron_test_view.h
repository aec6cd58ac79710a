#pragma once
// The iron-vertex sandbox: an ironing model that moves mesh vertices instead
// of painting a normal map. The cloth is a sheet facing the camera (which
// looks along +z); its folds stand out toward the camera, at z ≤ 0. The
// wrinkle button deepens each fold by a random factor; dragging the iron over
// the cloth puts the vertices under it (within 0.25 in x and y) back where
// they started.
#include <glm/vec3.hpp>
#include <map>
#include <vector>

#include "engine/core/world.h"

namespace engine {
class MeshRenderer;
}

class IronTestView : public engine::Component {
  public:
    static constexpr float IRON_REACH = 0.25f;  // x and y distance the iron flattens

    engine::MeshRenderer* renderer = nullptr;
    engine::GameObject* ironObject = nullptr;
    engine::GameObject* normalIronPosition = nullptr;  // where the iron rests when let go
    engine::GameObject* dragIronPosition = nullptr;    // its depth while dragged
    engine::GameObject* meshFilter = nullptr;          // the object holding the cloth's mesh
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> originalVertices;  // one per distinct position
    std::vector<glm::vec3> currentVertices;
    std::map<int, int> correspondenceTable;  // vertex index -> distinct position
    bool isDragging = false;
    glm::vec3 mousePos{0.0f};

    void Start() override;
    void Update() override;
    // The wrinkle button.
    void OnClickShapeChangeButton();
    void OnClickButton() {}

  private:
    void WriteMesh();
};
