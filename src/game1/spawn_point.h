#pragma once
// A launch point for garments, with the segment of ground they land on.
#include "engine/core/world.h"

class SpawnPoint : public engine::Component {
  public:
    // Its x position and x scale give the landing segment.
    engine::GameObject* fallPointArea = nullptr;

    float GetRandomPoint() const;
};
