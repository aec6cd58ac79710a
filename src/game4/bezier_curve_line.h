#pragma once
// One bendable throw: a quadratic Bezier curve from the thrower's hand to the
// catcher's hand. Its control point sits at the middle of the two ends,
// pushed sideways by `controlPoint`; the hanger samples the curve in flight
// and, when the object has a LineRenderer, the curve is drawn as the guide line.
#include <glm/vec3.hpp>

#include "engine/core/world.h"

class BezierCurveLine : public engine::Component {
  public:
    engine::Transform* startPosition = nullptr;
    engine::Transform* endPosition = nullptr;
    int middlePoints = 10;  // interior points of the drawn line
    glm::vec3 controlPoint{2.0f, 0.0f, 0.0f};
    // Scale the offset with the segment's length (distanceEffect per unit).
    bool considerDistance = false;
    float distanceEffect = 0.2f;

    void SetControlPoint(float x, float y, float z) { controlPoint = {x, y, z}; }
    // The point at `rate` along the curve (0 the start, 1 the end; clamped).
    glm::vec3 GetPosition(float rate) const;
    // The control point from the ends' current world positions.
    glm::vec3 GetControlPosition() const { return ControlPositionFor(controlPoint); }
    // Where the control point would be with the offset `offset` instead.
    glm::vec3 ControlPositionFor(glm::vec3 offset) const;
    glm::vec3 StartPoint() const;
    glm::vec3 EndPoint() const;
    static glm::vec3 GetSampleCurve(glm::vec3 start, glm::vec3 end, glm::vec3 control, float t);

    void Update() override;
};
