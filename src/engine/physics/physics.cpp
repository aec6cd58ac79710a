#include "engine/physics/physics.h"

#include <array>
#include <cstdint>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/physics_system.h"

namespace engine {

namespace physics_settings {

namespace {
std::array<uint32_t, LayerMask::LAYER_COUNT> AllCollide() {
    std::array<uint32_t, LayerMask::LAYER_COUNT> rows;
    rows.fill(0xFFFFFFFFu);
    return rows;
}
std::array<uint32_t, LayerMask::LAYER_COUNT>& Rows() {
    static std::array<uint32_t, LayerMask::LAYER_COUNT> rows = AllCollide();
    return rows;
}
int& Version() {
    static int version = 1;
    return version;
}
}  // namespace

uint32_t& LayerMaskRow(int layer) {
    return Rows()[static_cast<size_t>(layer) & 31u];
}
glm::vec3& Gravity() {
    static glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    return gravity;
}
void Changed() {
    ++Version();
}

// The current world's physics, looked up once per world: queries are
// frequent and the lookup by type is not free. A system forgets itself when
// it goes, which is also when its world goes.
struct Cached {
    World* world = nullptr;
    PhysicsSystem* system = nullptr;
};
Cached& Cache() {
    static Cached cache;
    return cache;
}
void Forget(PhysicsSystem* system) {
    if (Cache().system == system) Cache() = {};
}
int CurrentVersion() {
    return Version();
}

}  // namespace physics_settings

bool Physics::queriesHitTriggers = true;
bool Physics::queriesHitBackfaces = true;
bool Physics::autoSyncTransforms = true;
int Physics::solverIterations = 6;
float Physics::contactSoftness = 0.002f;
bool Physics::randomizeSolverOrder = false;
bool Physics::splitImpulse = false;
bool Physics::frictionCaching = false;

namespace {

PhysicsSystem* CurrentPhysics() {
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    auto& cache = physics_settings::Cache();
    if (cache.world == world && cache.system) return cache.system;
    PhysicsSystem* system = world->FindSystem<PhysicsSystem>();
    if (system) cache = {world, system};
    return system;
}

bool ValidLayer(int layer) {
    if (layer >= 0 && layer < LayerMask::LAYER_COUNT) return true;
    Log::Error("A layer must be between 0 and 31");
    return false;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* physics = CurrentPhysics();
    return physics && physics->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    PhysicsSystem* physics = CurrentPhysics();
    return physics &&
           physics->SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    uint32_t& row1 = physics_settings::LayerMaskRow(layer1);
    uint32_t& row2 = physics_settings::LayerMaskRow(layer2);
    uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    uint32_t before1 = row1, before2 = row2;
    if (ignore) {
        row1 &= ~bit2;
        row2 &= ~bit1;
    } else {
        row1 |= bit2;
        row2 |= bit1;
    }
    if (row1 != before1 || row2 != before2) physics_settings::Changed();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (physics_settings::LayerMaskRow(layer1) & (1u << layer2)) == 0;
}

int Physics::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer)) return 0;
    return static_cast<int>(physics_settings::LayerMaskRow(layer));
}

void Physics::ResetLayerCollisions() {
    bool changed = false;
    for (int i = 0; i < LayerMask::LAYER_COUNT; ++i) {
        uint32_t& row = physics_settings::LayerMaskRow(i);
        changed = changed || row != 0xFFFFFFFFu;
        row = 0xFFFFFFFFu;
    }
    if (changed) physics_settings::Changed();
}

glm::vec3 Physics::GetGravity() {
    return physics_settings::Gravity();
}

void Physics::SetGravity(const glm::vec3& gravity) {
    if (physics_settings::Gravity() == gravity) return;
    physics_settings::Gravity() = gravity;
    physics_settings::Changed();
}

void Physics::SyncTransforms() {
    if (PhysicsSystem* physics = CurrentPhysics()) physics->SyncTransforms();
}

int Physics::SettingsVersion() {
    return physics_settings::CurrentVersion();
}

}  // namespace engine
