#pragma once
// The iron of the ironing game: dragged by the finger's displacement over a
// flat area, it turns to face where it goes, steams while held and hisses
// ("03_iron") when let go. Its own object moves; `root` turns.
#include <glm/vec3.hpp>

#include "engine/core/world.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

class IronObject : public engine::Component {
  public:
    engine::GameObject* root = nullptr;
    // Centre = its world position; width along x = local scale x; depth along z = local scale y.
    engine::GameObject* dragArea = nullptr;
    engine::Animator* iron = nullptr;  // has the bool "isIronMove"
    engine::ParticleSystem* steam = nullptr;
    glm::vec3 mousePosition{0.0f};
    bool isDrag = false;

    // The world yaw of `root` in degrees, 0 to 360.
    float AngleY() const;
    // Stops the steam (the animation and the drag state stay as they are).
    void StopAnimation();
    glm::vec3 GetMousePosition() const;
    // The main camera's conversion of the screen point at depth 10.
    glm::vec3 GetMouseWorldPosition(const glm::vec3& mousePos) const;

    void Update() override;

  private:
    void Drag();
};
