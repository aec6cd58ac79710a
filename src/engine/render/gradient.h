#pragma once
// Colour and value ramps over 0..1 (particle lifetime, line length).
#include <vector>

#include "engine/render/color.h"

namespace engine {

// Colour keys and alpha keys, each sorted by time, blended linearly.
// With no keys it is opaque white.
class Gradient {
  public:
    struct ColorKey {
        float time;
        Color color;  // alpha ignored
    };
    struct AlphaKey {
        float time;
        float alpha;
    };
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;

    Gradient() = default;
    Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    // From one colour to another (alpha included).
    static Gradient Between(const Color& start, const Color& end);
    Color Evaluate(float t) const;
    bool IsEmpty() const { return colorKeys.empty() && alphaKeys.empty(); }
};

// Piecewise-linear curve of (time, value) keys; a curve without keys is `constant`.
class FloatCurve {
  public:
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys;
    float constant = 1.0f;

    FloatCurve() = default;
    explicit FloatCurve(float value) : constant(value) {}
    FloatCurve(std::initializer_list<Key> k) : keys(k) {}
    static FloatCurve Linear(float start, float end) { return FloatCurve{{0, start}, {1, end}}; }
    float Evaluate(float t) const;
};

// A random value between two bounds (equal bounds give a constant).
struct FloatRange {
    float min = 0;
    float max = 0;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float a, float b) : min(a), max(b) {}
};

}  // namespace engine
