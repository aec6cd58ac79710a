#pragma once
// Keyframed transform animation. A clip holds tracks; each track drives one
// property (local position, local Euler angles or local scale) of the animated
// object or of a child found by a relative path ("Body/Arm"). Clips are shared,
// immutable data once built: several animators may play the same clip.
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class Transform;

enum class CurveProperty { LocalPosition, LocalEulerAngles, LocalScale };

enum class Interpolation {
    Linear,
    Constant,   // holds each key until the next one
    Smooth,     // Catmull-Rom through the keys, flat at both ends
    EaseInOut,  // every key is a stop: each segment starts and ends at rest
};

struct Vector3Key {
    Vector3Key(float time, glm::vec3 value) : time(time), value(value) {}
    float time = 0;
    glm::vec3 value{0.0f};
};

class Vector3Curve {
  public:
    Vector3Curve() = default;
    explicit Vector3Curve(std::vector<Vector3Key> keys,
                          Interpolation interpolation = Interpolation::Smooth);

    // Values before the first key and after the last one hold the end keys.
    glm::vec3 Evaluate(float time) const;
    float Duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    const std::vector<Vector3Key>& Keys() const { return keys_; }
    Interpolation GetInterpolation() const { return interpolation_; }

  private:
    std::vector<Vector3Key> keys_;  // ascending time
    Interpolation interpolation_ = Interpolation::Smooth;
};

struct TransformTrack {
    std::string path;  // empty: the animated object itself
    CurveProperty property = CurveProperty::LocalPosition;
    Vector3Curve curve;
};

class AnimationClip {
  public:
    // A length of 0 means "as long as the last key".
    explicit AnimationClip(std::string name = {}, float length = 0, bool loop = false);

    std::string name;
    bool loop = false;

    AnimationClip& AddCurve(std::string path, CurveProperty property, std::vector<Vector3Key> keys,
                            Interpolation interpolation = Interpolation::Smooth);
    AnimationClip& SetLength(float seconds);

    float GetLength() const;
    const std::vector<TransformTrack>& Tracks() const { return tracks_; }

    // Local time inside the clip for a state that has been playing `time`
    // seconds: wraps for looping clips, holds the last pose otherwise.
    float WrapTime(float time) const;

  private:
    float length_ = 0;
    std::vector<TransformTrack> tracks_;
};

}  // namespace engine
