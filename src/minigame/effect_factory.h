#pragma once
// Particle effects shared by the mini-game scenes: bursts of emoji pictures,
// confetti and puffs. Each returns the effect's object, stopped until played.
#include <glm/vec3.hpp>
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace effect_factory {

// A handful of one emoji picture popping up and out (the picture is swapped
// on the renderer's material before each play).
engine::GameObject* EmojiBurst(const std::string& name, glm::vec3 position,
                               engine::Transform* parent = nullptr, int count = 6,
                               float size = 1.0f);
// Coloured paper falling from above.
engine::GameObject* Confetti(const std::string& name, glm::vec3 position,
                             engine::Transform* parent = nullptr);
// A soft white puff with a few balloons rising.
engine::GameObject* BalloonPuff(const std::string& name, glm::vec3 position,
                                engine::Transform* parent = nullptr);

}  // namespace effect_factory
