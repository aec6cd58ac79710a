#pragma once
// The set of "Game2_MixDetergent": the laundry room with the tub, its spouts,
// bottles, starting water and fill-line probes, and the washing machine with
// its drawer, measuring cup, laundry and bubbles. The scene builder wires
// them to the scene's components.
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/color.h"

namespace engine {
class Animator;
class Material;
class MeshRenderer;
}  // namespace engine
class WaterLevelPoint;

namespace game2_set {

inline constexpr float TUB_HALF_DEPTH = 0.45f;
inline constexpr float FILL_LINE = 1.45f;  // height of the fill-line probes
inline constexpr float OVER_LINE = 1.9f;   // height of the overflow probes (below the rim)
inline constexpr float WASHER_X = 12.0f;
// How far the room's wall and counter reach past the tub (left) and the washer (right).
inline constexpr float ROOM_MARGIN = 14.0f;

// The wall and counter shared by the mix and the wash; never hidden.
engine::GameObject* BuildRoom();

struct Tub {
    engine::GameObject* root;    // everything of the mixing phase but the liquid
    engine::GameObject* liquid;  // parent of the water and of every poured drop
    std::vector<engine::Transform*> spouts;
    std::vector<engine::GameObject*> bottles;
    std::vector<engine::MeshRenderer*> bottleModels;
};
Tub BuildTub();

struct Washer {
    engine::GameObject* root;
    engine::GameObject* dispenser;
    std::vector<engine::GameObject*> dispenserStops;  // [0] in, [1] pulled out
    engine::GameObject* cup;                          // the measuring cup with the mix
    engine::GameObject* cupTilt;                      // the part of it that tips over
    std::vector<engine::GameObject*> cupPlaces;
    engine::GameObject* bottom;  // the mix rising in the drawer
    engine::GameObject* bubbles;
    engine::Animator* laundry;
};
// `mixed` is the mixed liquid's material, whose colour the cup and drawer show.
Washer BuildWasher(const std::shared_ptr<engine::Material>& mixed);

// One poured drop: a small ball on its slot's layer, splatted as liquid.
engine::Prefab Drop();

// A probe and its marker: a short bar on the glass, lit when the liquid is there.
WaterLevelPoint* Probe(const std::string& name, glm::vec3 at, engine::Transform* parent,
                       std::shared_ptr<engine::Material> look, engine::MeshRenderer*& marker);
std::shared_ptr<engine::Material> MarkerLook(engine::Color color);

engine::GameObject* Empty(const std::string& name, glm::vec3 position,
                          engine::Transform* parent = nullptr);

}  // namespace game2_set
