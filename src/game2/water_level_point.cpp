/*
 * Sweeps a sphere through the probe against the mixed detergent layer and reports whether it hits.
 */
#include "game2/water_level_point.h"

#include "engine/core/game_object.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"

bool WaterLevelPoint::Check() const {
    const glm::vec3 p = transform().GetPosition();
    const glm::vec3 s = transform().localScale;
    // Starts half the z scale behind the centre: scale 2 sweeps from z - 1 to z + 1.
    const glm::vec3 from{p.x, p.y, p.z - 0.5f * s.z};
    engine::RaycastHit hit;
    return engine::Physics::SphereCast(
        from, 0.4f * s.x, {0.0f, 0.0f, 1.0f}, hit, s.z,
        engine::LayerMask::MaskOf(engine::LayerMask::MIXED_DETERGENT));
}
