#pragma once
// The throwing character's rig: where its parts sit in body space (+z
// forward, feet at y = 0) and the animation table that poses them.
#include <glm/vec3.hpp>
#include <memory>

#include "engine/render/color.h"

namespace engine {
class AnimatorController;
}

namespace game4_rig {

constexpr glm::vec3 SHOULDER_R{0.30f, 0.72f, 0.0f};
constexpr glm::vec3 SHOULDER_L{-0.30f, 0.72f, 0.0f};
constexpr float ARM_LENGTH = 0.42f;
constexpr float HAND_REACH = 0.02f;  // the hanger node beyond the shoulder-to-hand line
constexpr float HEAD_HEIGHT = 1.14f;
constexpr float HEAD_RADIUS = 0.27f;
inline const engine::Color SKIN{1.0f, 0.84f, 0.70f};

// The character's states ("Wait", "Throw", "ThrowEnd", "Catch", "Win" and
// "Lose"), made once and shared by every character.
std::shared_ptr<engine::AnimatorController> CharacterAnimations();

}  // namespace game4_rig
