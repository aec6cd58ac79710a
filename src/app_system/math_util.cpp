#include "app_system/math_util.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/input/input.h"

namespace app_system {

bool MathUtil::LineLineIntersection(glm::vec3& intersection, const glm::vec3& linePoint1,
                                    const glm::vec3& lineVec1, const glm::vec3& linePoint2,
                                    const glm::vec3& lineVec2) {
    const glm::vec3 d = linePoint2 - linePoint1;
    const glm::vec3 c12 = glm::cross(lineVec1, lineVec2);
    const glm::vec3 c32 = glm::cross(d, lineVec2);
    const float planarFactor = glm::dot(d, c12);
    const float c12Sqr = glm::dot(c12, c12);
    if (std::fabs(planarFactor) < 0.0001f && c12Sqr > 0.0001f) {
        const float s = glm::dot(c32, c12) / c12Sqr;
        intersection = linePoint1 + lineVec1 * s;
        return true;
    }
    intersection = glm::vec3(0.0f);
    return false;
}

int MathUtil::DpiFactor(float dpi) {
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return static_cast<int>(std::nearbyint(dpi / 160.0f));
}

int MathUtil::SizeToDpi(int size) {
    return SizeToDpi(size, engine::Screen::Dpi());
}

int MathUtil::DpiToSize(int dpiSize) {
    return DpiToSize(dpiSize, engine::Screen::Dpi());
}

int MathUtil::SizeToDpi(int size, float dpi) {
    const int f = DpiFactor(dpi);
    return f == 0 ? 0 : size / f;
}

int MathUtil::DpiToSize(int dpiSize, float dpi) {
    return dpiSize * DpiFactor(dpi);
}

float MathUtil::EaseInQuad(float start, float end, float time) {
    return (end - start) * time * time + start;
}

float MathUtil::EaseOutQuad(float start, float end, float time) {
    return -(end - start) * time * (time - 2.0f) + start;
}

float MathUtil::EaseOutQuart(float start, float end, float time) {
    const float u = time - 1.0f;
    return -(end - start) * (u * u * u * u - 1.0f) + start;
}

float MathUtil::EaseInOutQuad(float start, float end, float value) {
    const float v = value * 2.0f;
    if (v < 1.0f) return (end - start) / 2.0f * v * v + start;
    const float w = v - 1.0f;
    return -(end - start) / 2.0f * (w * (w - 2.0f) - 1.0f) + start;
}

float MathUtil::EaseInOutQuint(float start, float end, float value) {
    const float v = value * 2.0f;
    const float k = (end - start) / 2.0f;
    if (v < 1.0f) return k * v * v * v * v * v + start;
    const float w = v - 2.0f;
    return k * (w * w * w * w * w + 2.0f) + start;
}

}  // namespace app_system
