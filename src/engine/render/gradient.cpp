/*
 * Evaluates colour ramps and value curves as straight lines between timed keys. Both classes go
 * through one sampling template, which scans for the first key at or after t and so needs the keys
 * in ascending time. The Gradient constructor sorts its keys; keys written straight into the
 * public vectors, or given to a FloatCurve, are read in the order they stand.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine {

namespace {
template <class K, class V, class Get>
V Sample(const std::vector<K>& keys, float t, V fallback, Get get) {
    if (keys.empty()) return fallback;
    // Times outside the keys hold the nearest end value. Past this line t lies after the first
    // key, so keys[i - 1] is a true left neighbour.
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const K& a = keys[i - 1];
            const K& b = keys[i];
            float span = b.time - a.time;
            // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.1 / 0.4 = 0.25.
            float f = span > 0 ? (t - a.time) / span : 1.0f;
            return get(a) + (get(b) - get(a)) * f;
        }
    }
    return get(keys.back());
}
}  // namespace

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : colorKeys(std::move(colors)), alphaKeys(std::move(alphas)) {
    std::sort(colorKeys.begin(), colorKeys.end(),
              [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    std::sort(alphaKeys.begin(), alphaKeys.end(),
              [](const AlphaKey& a, const AlphaKey& b) { return a.time < b.time; });
}

Gradient Gradient::Between(const Color& start, const Color& end) {
    return Gradient({{0, start}, {1, end}}, {{0, start.a}, {1, end.a}});
}

Color Gradient::Evaluate(float t) const {
    Color c = Sample(colorKeys, t, Color::White(), [](const ColorKey& k) { return k.color; });
    float a = Sample(alphaKeys, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {c.r, c.g, c.b, a};
}

float FloatCurve::Evaluate(float t) const {
    return Sample(keys, t, constant, [](const Key& k) { return k.value; });
}

}  // namespace engine
