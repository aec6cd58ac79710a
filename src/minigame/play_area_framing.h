#pragma once
// Fits the camera of a top-down play area (the ironing board, the wash board)
// to the screen: whatever the screen's shape, the whole area where the player
// drags the tool, tool included, shows inside the safe area, below the
// elements along the top (the heads-up display, the instruction card) and
// above those along the bottom ("Tap to start"), as large as it fits. The
// camera keeps its height and its downward tilt; it slides over the area and
// narrows or widens its view. Fits before the first frame and again whenever
// the screen's size or safe area changes.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "engine/render/rect.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class PlayAreaFraming : public engine::Component {
  public:
    engine::Camera* camera = nullptr;
    // The area on the ground (world x by z) at the height of the tool, and
    // the room the tool needs beyond it (half its length).
    glm::vec3 areaCenter{0.0f};
    glm::vec2 areaSize{4.0f, 4.0f};
    float toolReach = 0.8f;
    // UI elements the area stays below (along the top) and above (along the bottom).
    std::vector<engine::RectTransform*> above;
    std::vector<engine::RectTransform*> below;
    // How far the camera stands from the area's middle along its view (0:
    // where the scene put it). At 10 a finger's move, which the tools read
    // at depth 10, moves the tool as far as the finger went.
    float viewDistance = 10.0f;
    float gap = 12.0f;  // pixels kept clear of them and of the safe area's edges
    float minFieldOfView = 8.0f;
    float maxFieldOfView = 85.0f;

    void Start() override;
    void Update() override;

    // Fits now.
    void Fit();
    // The screen rectangle (pixels) the area fits into, as of the last fit.
    const engine::Rect& Room() const { return room; }
    // The area's corners, tool reach included, on the ground.
    std::vector<glm::vec3> Corners() const;

  private:
    engine::Rect ComputeRoom() const;

    engine::Rect room;
    glm::vec3 basePosition{0.0f};
    bool haveBase = false;
    int fittedWidth = 0, fittedHeight = 0;
    engine::ScreenRect fittedSafe;
};
