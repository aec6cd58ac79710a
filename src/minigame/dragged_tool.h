#pragma once
// A tool the player slides over a garment (the iron, the soap): it moves by
// the finger's displacement, not to the finger, clamped to a flat area, and
// turns its visual root toward where it goes. A drag may start anywhere on
// the screen. Its own object moves; `root` turns. Each tool adds its feedback
// (animation, effects, sound) at the start, every held frame and the end of
// a drag.
#include <glm/vec3.hpp>

#include "engine/core/world.h"

namespace engine {
struct RaycastHit;
}

class DraggedTool : public engine::Component {
  public:
    engine::GameObject* root = nullptr;
    // Centre = its world position; width along x = local scale x; depth along z = local scale y.
    engine::GameObject* dragArea = nullptr;
    glm::vec3 mousePosition{0.0f};  // last pointer position in screen pixels
    bool isDrag = false;

    // The world yaw of `root` in degrees, 0 to 360.
    float AngleY() const;
    // The first touch on a phone, else the mouse.
    glm::vec3 GetMousePosition() const;
    // The main camera's conversion of the screen point at depth 10.
    glm::vec3 GetMouseWorldPosition(const glm::vec3& mousePos) const;

    void Update() override;

  protected:
    virtual void OnDragBegin() {}
    // Every frame the pointer is held during a drag, after the move.
    virtual void OnDragHeld() {}
    virtual void OnDragEnd() {}

  private:
    void Drag();
};

// Where a painter works while the finger is held: the first hit straight down
// from the tool, or, without a tool, along the main camera's ray through the
// finger. False when nothing is hit (or there is neither tool nor camera).
bool RaycastUnderTool(const DraggedTool* tool, engine::RaycastHit& hit);
