/*
 * Works out a quadratic curve between two nodes and a control point and feeds it to a LineRenderer
 * on the same object. The control point and the ends are recomputed from the nodes' world
 * positions at each call, so the drawn line and GetPosition follow moving nodes without cached
 * state.
 */
#include "game4/bezier_curve_line.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/render/line_renderer.h"

namespace {
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}
// An unset end counts as the world origin, so the curve stays defined before both ends are
// assigned.
glm::vec3 WorldOf(const engine::Transform* node) {
    return node ? node->GetPosition() : glm::vec3(0.0f);
}
}  // namespace

glm::vec3 BezierCurveLine::GetSampleCurve(glm::vec3 start, glm::vec3 end, glm::vec3 control,
                                          float t) {
    // At t = 0.5 this gives start/4 + control/2 + end/4, so the middle moves by only half the
    // control offset.
    return Lerp(Lerp(start, control, t), Lerp(control, end, t), t);
}

glm::vec3 BezierCurveLine::StartPoint() const {
    return WorldOf(startPosition);
}

glm::vec3 BezierCurveLine::EndPoint() const {
    return WorldOf(endPosition);
}

glm::vec3 BezierCurveLine::ControlPositionFor(glm::vec3 offset) const {
    const glm::vec3 start = StartPoint();
    const glm::vec3 end = EndPoint();
    const float m = considerDistance ? glm::length(start - end) * distanceEffect : 1.0f;
    return (start + end) * 0.5f + offset * m;
}

glm::vec3 BezierCurveLine::GetPosition(float rate) const {
    return GetSampleCurve(WorldOf(startPosition), WorldOf(endPosition), GetControlPosition(), rate);
}

void BezierCurveLine::Update() {
    auto* line = gameObject().GetComponent<engine::LineRenderer>();
    if (!line) return;
    const glm::vec3 start = WorldOf(startPosition);
    const glm::vec3 end = WorldOf(endPosition);
    const glm::vec3 control = GetControlPosition();
    // A negative middlePoints still leaves the two ends; 10 gives 12 positions, sampled at k/11.
    const int count = std::max(middlePoints, 0) + 2;
    line->SetPositionCount(count);
    line->SetPosition(0, start);
    for (int k = 1; k <= middlePoints; ++k)
        line->SetPosition(
            k, GetSampleCurve(start, end, control, static_cast<float>(k) / (middlePoints + 1)));
    line->SetPosition(count - 1, end);
}
