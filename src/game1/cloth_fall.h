#pragma once
// One garment in flight: it pops up at its launch point (growing to its size
// over `appearTime`), follows a cubic Bezier curve to the ground line while
// turning, and removes itself when its time is up.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/world.h"

class ClothFall : public engine::Component {
  public:
    float fallTime = 4.0f;
    float appearTime = 0.2f;
    std::vector<glm::vec3> randomRotationList;
    std::vector<glm::vec3> controlPointList;
    float lifeTime = 0.0f;
    glm::vec3 initRotation{0.0f};
    glm::vec3 randomRotation{0.0f};
    glm::vec3 fullScale{1.0f};

    void SetControlPointList(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3);
    static glm::vec3 GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);

    void Start() override;
    void Update() override;
};
