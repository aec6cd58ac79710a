#pragma once
// Throws garments in one at a time while active: a new one as soon as the
// previous one is caught or has landed.
#include <vector>

#include "engine/core/world.h"

class SpawnPoint;

class SpawnManager : public engine::Component {
  public:
    // Garment templates; each builds an inactive object carrying a ClothFall.
    std::vector<engine::Prefab> clothObjectList;
    std::vector<SpawnPoint*> spawnPointList;
    engine::Ref<engine::GameObject> fallObject;
    // Where new garments are placed in the hierarchy (the scene root when empty).
    engine::Transform* container = nullptr;

    void Start() override;
    void Update() override;
};
