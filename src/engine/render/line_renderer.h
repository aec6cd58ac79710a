#pragma once
// Draws a polyline through a list of points as a ribbon that faces the camera
// (or lies across the transform's Z), with widths and colours from start to end.
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/render/gradient.h"
#include "engine/render/render_component.h"

namespace engine {

enum class LineAlignment { View, TransformZ };
enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public RenderComponent {
  public:
    LineRenderer();

    bool useWorldSpace = true;  // otherwise points are in the object's local space
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    int numCapVertices = 0;  // > 0 rounds the ends
    LineAlignment alignment = LineAlignment::View;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int PositionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::span<const glm::vec3> positions);
    const std::vector<glm::vec3>& GetPositions() const { return positions_; }
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(const Color& start, const Color& end) {
        startColor = start;
        endColor = end;
    }

    Bounds GetBounds() const override;
    void Collect(DrawList& list, const CameraView& view) override;

  private:
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> scratch_;
};

}  // namespace engine
