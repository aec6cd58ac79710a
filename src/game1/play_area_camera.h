#pragma once
// Frames the main camera so the whole play area shows below the heads-up
// display, whatever the screen's shape: the camera keeps its distance to the
// play plane (so a finger's move still maps one to one onto the basket) and
// widens its view and rises as needed. The play area's bottom edge sits just
// above the bottom of the screen; on a narrow screen, where the width decides,
// the extra height goes to the sky.
#include <glm/vec2.hpp>

#include "engine/core/world.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class PlayAreaCamera : public engine::Component {
  public:
    // The rectangle (world x and y on the plane z = 0) that must stay in view.
    glm::vec2 playAreaMin{-3.0f, 0.0f};
    glm::vec2 playAreaMax{3.0f, 10.0f};
    // The lowest element of the heads-up display; the play area stays below it.
    engine::RectTransform* hudBottom = nullptr;
    // Gaps kept free, as fractions of the screen height: under the HUD and
    // above the bottom edge.
    float hudGap = 0.015f;
    float bottomGap = 0.02f;

    // Sets the camera's height and field of view for the current screen.
    void Frame();
    // The screen height (pixels from the bottom) that the play area may reach.
    float UsableTop() const;

    void Start() override;
    void LateUpdate() override;

  private:
    engine::Camera* Camera() const;
};
