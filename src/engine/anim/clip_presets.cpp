#include "engine/anim/clip_presets.h"

namespace engine {

std::shared_ptr<AnimationClip> ClipPresets::PopIn(const std::string& path, float s) {
    auto clip = std::make_shared<AnimationClip>("PopIn", s, false);
    clip->AddCurve(path, CurveProperty::LocalScale,
                   {{0.0f, glm::vec3(0.0f)},
                    {s * 0.6f, glm::vec3(1.08f)},
                    {s * 0.8f, glm::vec3(0.97f)},
                    {s, glm::vec3(1.0f)}},
                   Interpolation::EaseInOut);
    return clip;
}

std::shared_ptr<AnimationClip> ClipPresets::PopOut(const std::string& path, float s) {
    auto clip = std::make_shared<AnimationClip>("PopOut", s, false);
    clip->AddCurve(path, CurveProperty::LocalScale,
                   {{0.0f, glm::vec3(1.0f)}, {s * 0.35f, glm::vec3(1.06f)}, {s, glm::vec3(0.0f)}},
                   Interpolation::EaseInOut);
    return clip;
}

std::shared_ptr<AnimationClip> ClipPresets::Squash(const std::string& path, float s) {
    auto clip = std::make_shared<AnimationClip>("Squash", s, false);
    clip->AddCurve(path, CurveProperty::LocalScale,
                   {{0.0f, glm::vec3(1.0f)},
                    {s * 0.25f, {1.18f, 0.82f, 1.18f}},
                    {s * 0.55f, {0.94f, 1.08f, 0.94f}},
                    {s, glm::vec3(1.0f)}},
                   Interpolation::EaseInOut);
    return clip;
}

std::shared_ptr<AnimationClip> ClipPresets::Bob(const std::string& path, float height, float s,
                                                glm::vec3 rest) {
    auto clip = std::make_shared<AnimationClip>("Bob", s, true);
    clip->AddCurve(path, CurveProperty::LocalPosition,
                   {{0.0f, rest}, {s * 0.5f, rest + glm::vec3(0, height, 0)}, {s, rest}},
                   Interpolation::EaseInOut);
    return clip;
}

}  // namespace engine
