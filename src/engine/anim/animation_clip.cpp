/*
 * Evaluates keyframed vector curves and maps playing time to clip time. A curve sorts its keys
 * once when built, and evaluation relies on that order for its binary search. A clip gathers
 * curves as tracks through chainable calls; to sample it, wrap the playing time first, then
 * evaluate each track's curve at the result.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector3Curve::Vector3Curve(std::vector<Vector3Key> keys, Interpolation interpolation)
    : keys_(std::move(keys)), interpolation_(interpolation) {
    // Stable, so keys with equal times keep the order they were given in. Two keys at the same
    // time inside the curve thus make a clean jump: the first is approached from before, the last
    // is left from after.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Vector3Key& a, const Vector3Key& b) { return a.time < b.time; });
}

glm::vec3 Vector3Curve::Evaluate(float time) const {
    if (keys_.empty()) return glm::vec3(0.0f);
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // First key strictly after `time`; keys_.size() >= 2 here.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Vector3Key& k) { return t < k.time; });
    const size_t i1 = static_cast<size_t>(it - keys_.begin());
    const size_t i0 = i1 - 1;
    const Vector3Key& k0 = keys_[i0];
    const Vector3Key& k1 = keys_[i1];
    const float span = k1.time - k0.time;
    if (span <= 0.0f) return k1.value;
    const float u = (time - k0.time) / span;

    switch (interpolation_) {
        case Interpolation::Constant:
            return k0.value;
        case Interpolation::Linear:
            return glm::mix(k0.value, k1.value, u);
        case Interpolation::EaseInOut: {
            // Smoothstep: its slope is zero at u = 0 and u = 1, which brings each key to rest. At
            // u = 0.25 it gives 0.0625 * 2.5 = 0.156, behind the linear 0.25.
            const float s = u * u * (3.0f - 2.0f * u);
            return glm::mix(k0.value, k1.value, s);
        }
        case Interpolation::Smooth:
            break;
    }

    // Non-uniform Catmull-Rom tangents, flat at the first and last key.
    auto tangent = [&](size_t i) -> glm::vec3 {
        if (i == 0 || i + 1 >= keys_.size()) return glm::vec3(0.0f);
        // The slope spans both neighbours and divides by real time, so uneven spacing is
        // respected: values 0, 2, 6 at times 0, 1, 3 give the middle key a slope of 6 / 3 = 2 per
        // second.
        const float dt = keys_[i + 1].time - keys_[i - 1].time;
        if (dt <= 0.0f) return glm::vec3(0.0f);
        return (keys_[i + 1].value - keys_[i - 1].value) / dt;
    };
    // Slopes are per second but u runs from 0 to 1 over the segment, so they are scaled by its
    // duration.
    const glm::vec3 m0 = tangent(i0) * span;
    const glm::vec3 m1 = tangent(i1) * span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Cubic Hermite weights. At u = 0 only h00 is 1 and at u = 1 only h01 is, so the curve passes
    // exactly through its keys; halfway they are 0.5, 0.125, 0.5 and -0.125.
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name(std::move(name)), loop(loop), length_(std::max(0.0f, length)) {}

AnimationClip& AnimationClip::AddCurve(std::string path, CurveProperty property,
                                       std::vector<Vector3Key> keys, Interpolation interpolation) {
    tracks_.push_back({std::move(path), property, Vector3Curve(std::move(keys), interpolation)});
    return *this;
}

AnimationClip& AnimationClip::SetLength(float seconds) {
    length_ = std::max(0.0f, seconds);
    return *this;
}

float AnimationClip::GetLength() const {
    // An explicit length wins even when keys lie beyond it; otherwise the track that ends last
    // decides.
    if (length_ > 0.0f) return length_;
    float longest = 0.0f;
    for (const auto& track : tracks_) longest = std::max(longest, track.curve.Duration());
    return longest;
}

float AnimationClip::WrapTime(float time) const {
    const float length = GetLength();
    if (length <= 0.0f) return 0.0f;
    if (!loop) return std::clamp(time, 0.0f, length);
    float t = std::fmod(time, length);
    // fmod keeps the sign of its input, so time running backwards needs the shift: with length 2,
    // -0.5 becomes 1.5, while 5 becomes 1.
    if (t < 0.0f) t += length;
    return t;
}

}  // namespace engine
