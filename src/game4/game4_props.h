#pragma once
// The pieces the hanger game's courses are built from: the characters with
// their animation states, the hanger, and the obstacles. Scene data only; the
// behaviour lives in the components they carry.
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/render/color.h"
#include "minigame/scene_props.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine
class Game4CharacterController;
class Game4HangerObject;

namespace game4_props {

// Where (in body space) the hanger leaves the hand at the end of "Throw", and
// where the hand takes it a quarter into "Catch": the ends of each curve.
glm::vec3 ThrowReleasePoint();
glm::vec3 CatchPoint();

std::shared_ptr<engine::Material> Lit(const std::string& texture, engine::Color tint);
using scene_props::MeshObject;

// A soft round shadow `size` across lying on the lawn under `parent`.
engine::GameObject* BlobShadow(float size, engine::Transform* parent);

// A character facing +z in its own space with a shirt of `shirt` colour.
Game4CharacterController* Character(const std::string& name, engine::Color shirt,
                                    engine::Transform* parent);
// The plastic hanger: a kinematic body with a trigger for the hit rule and a
// small solid bumper, so that once knocked free it drops onto the lawn.
Game4HangerObject* Hanger(engine::Transform* parent);

enum class ObstacleKind { Barrel, Crates, Shrub };
// An obstacle tagged "Obstacle" standing on the ground at `position`.
engine::GameObject* Obstacle(ObstacleKind kind, glm::vec3 position, float yaw,
                             engine::Transform* parent);

}  // namespace game4_props
