#pragma once
// Vector math, screen-density scaling and easing curves shared by the games.
#include <glm/vec3.hpp>

namespace app_system {

class MathUtil {
  public:
    MathUtil() = delete;

    // Where two lines meet. Lines that are skew (not in one plane) or parallel
    // have no single meeting point: intersection is set to zero and false is
    // returned.
    static bool LineLineIntersection(glm::vec3& intersection, const glm::vec3& linePoint1,
                                     const glm::vec3& lineVec1, const glm::vec3& linePoint2,
                                     const glm::vec3& lineVec2);

    // Density factor: dpi / 160 rounded to the nearest integer, halves to even.
    static int DpiFactor(float dpi);
    // A size scaled down by the screen's density factor (0 when the factor is
    // 0: a screen under 80 dpi), and back up. The two-argument forms take the
    // dpi explicitly.
    static int SizeToDpi(int size);
    static int DpiToSize(int dpiSize);
    static int SizeToDpi(int size, float dpi);
    static int DpiToSize(int dpiSize, float dpi);

    // Easing curves from start to end over t in [0, 1].
    static float EaseInQuad(float start, float end, float time);
    static float EaseOutQuad(float start, float end, float time);
    static float EaseOutQuart(float start, float end, float time);
    static float EaseInOutQuad(float start, float end, float value);
    static float EaseInOutQuint(float start, float end, float value);
};

}  // namespace app_system
