#include "game1/spawn_point.h"

#include "engine/random/random.h"

float SpawnPoint::GetRandomPoint() const {
    const engine::Transform& area = fallPointArea->transform;
    float x = area.GetPosition().x;
    float half = area.localScale.x / 2.0f;
    return engine::Random::Range(x - half, x + half);
}
