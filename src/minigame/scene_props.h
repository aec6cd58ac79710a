#pragma once
// Small helpers for the builders of the 3D mini-game scenes: textured
// materials, mesh objects, collision meshes and the rocking animation of a
// tool that is slid over a garment.
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/color.h"

namespace engine {
class AnimatorController;
class Material;
class Mesh;
}  // namespace engine

namespace scene_props {

// A material of `shader` with the picture at `texture` as its main texture.
std::shared_ptr<engine::Material> Textured(const std::string& shader, const std::string& texture,
                                           const std::string& name);
// An object that draws `mesh` with `material`, at `position` under `parent`.
engine::GameObject* MeshObject(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material, glm::vec3 position,
                               engine::Transform* parent = nullptr);
// The main camera of the garment games, looking down at the board at a slight
// tilt; the scenes fit it to the screen (PlayAreaFraming).
engine::GameObject* TopDownCamera(const engine::Color& background);
// A directional light turned by `euler` degrees.
engine::GameObject* Sun(glm::vec3 euler, float intensity);
// A copy of `mesh` without the triangles whose three corners are all
// `hidden` (mesh-local positions): a surface mostly covered by another costs
// a phone's GPU the covered part too, when it is drawn whole.
std::shared_ptr<engine::Mesh> WithoutHidden(const engine::Mesh& mesh,
                                            const std::function<bool(glm::vec3)>& hidden);
// The mesh's first sub-mesh as a collision mesh with texture coordinates.
engine::CollisionMesh CollisionOf(const engine::Mesh& mesh);
// Two states, "Idle" and "Move", switched by the bool `parameter`: while
// moving, the object at `path` rocks between the turns `a` and `-a` (local
// Euler angles) once every `period` seconds.
std::shared_ptr<engine::AnimatorController> RockWhileMoving(const std::string& path,
                                                            const std::string& parameter,
                                                            glm::vec3 a, float period);

}  // namespace scene_props
