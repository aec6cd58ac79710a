#pragma once
// Dirties the garment of the stain game: its paint main texture becomes a
// blank, clear stain layer, and a few stains of random shape, colour, size and
// turn are painted at random vertices of the garment mesh, kept apart. A stain
// lands on whatever the camera sees along the line to its vertex, so a vertex
// on the far side puts its stain on the near side.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/paint/paint_brush.h"
#include "engine/render/color.h"

namespace engine {
class Texture;
}

class CreateStains : public engine::Component {
  public:
    int stainsNum = 3;
    std::vector<engine::Color> stainsColorList;
    std::vector<std::shared_ptr<engine::Texture>> stainsTextureList;  // white, shape in alpha
    float stainsScaleMin = 1.0f;
    float stainsScaleMax = 1.0f;
    float stainsAngleMin = 0.0f;  // degrees
    float stainsAngleMax = 360.0f;
    // A vertex closer than this (mesh units) to a placed stain is no longer a candidate.
    float stainsDistance = 1.0f;

    // Makes the stain layer (width × height texels) and paints the stains:
    // at most 50 attempts, each at a vertex drawn from the candidates left.
    void GenerateStains(engine::GameObject* clothObject, glm::vec2 stainCanvasSize);
    // The blank layer: white, fully transparent, on the garment's material.
    void SetStainsCanvas(engine::GameObject* clothObject, glm::vec2 stainCanvasSize);
    // One random stain where the camera sees `worldPos`; true when it was painted.
    // Texture, colour, scale and angle are drawn in that order on every call.
    bool PaintStains(const glm::vec3& worldPos);

    // Stains painted, and attempts made, by the last GenerateStains.
    int PlacedCount() const { return placed; }
    int AttemptCount() const { return attempts; }

  private:
    engine::PaintBrush& BrushFor(size_t textureIndex);

    std::vector<std::unique_ptr<engine::PaintBrush>> brushes;  // one per shape, made on first use
    int placed = 0;
    int attempts = 0;
};
