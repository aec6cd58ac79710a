#pragma once
// Scene queries and project-wide physics settings. Queries act on the current
// world's physics; they see colliders added or moved since the last step.
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/raycast_hit.h"
#include "engine/physics/layer_mask.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

enum class QueryTriggerInteraction {
    UseGlobal,  // Physics::queriesHitTriggers decides
    Ignore,
    Collide,
};

class Physics {
  public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
    static constexpr int IGNORE_RAYCAST_LAYER = 1 << LayerMask::IGNORE_RAYCAST;
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~IGNORE_RAYCAST_LAYER;
    static constexpr int ALL_LAYERS = ~0;

    // Closest hit along a ray. `direction` need not be normalised.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // First collider a sphere touches when moved from `origin` along
    // `direction` for up to `maxDistance`. Colliders that already overlap the
    // sphere at the start are not reported.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                           int layerMask = DEFAULT_RAYCAST_LAYERS,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Collision matrix between layers (all pairs collide by default). A change
    // applies from the next step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Layers that `layer` collides with, as a mask.
    static int GetLayerCollisionMask(int layer);
    // Every pair collides again.
    static void ResetLayerCollisions();

    static glm::vec3 GetGravity();
    static void SetGravity(const glm::vec3& gravity);

    // Whether queries report trigger colliders by default.
    static bool queriesHitTriggers;
    // Whether a ray hits a mesh triangle from behind (cloth is seen from both sides).
    static bool queriesHitBackfaces;
    // Queries first push transforms moved by game code into the physics world.
    static bool autoSyncTransforms;
    // Velocity solver passes per step: fewer is faster, more is stiffer stacking.
    static int solverIterations;
    // Contacts give a little (constraint force mixing): the solver stops
    // fighting itself in deep piles, so a settled pile goes to sleep.
    static float contactSoftness;
    // Solver options measured on a pile of 400 spheres five deep
    // (bench/physics_bench.cpp) and left off: none made a step cheaper or
    // let the pile sleep, and splitting every overlap kept it seething.
    // Contacts visited in a shuffled (repeatable) order each pass.
    static bool randomizeSolverOrder;
    // Every overlap pushed apart by the separate position pass (off: only deep ones).
    static bool splitImpulse;
    // Contacts keep last step's friction directions.
    static bool frictionCaching;

    // Pushes transforms moved by game code into the current world's physics now.
    static void SyncTransforms();

    // Bumped whenever a project-wide setting changes, so worlds re-read them.
    static int SettingsVersion();
};

}  // namespace engine
