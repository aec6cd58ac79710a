#pragma once
// A praise picture that rises by `moveValue` canvas units over `lifeTime`
// seconds from where it was put, then removes itself.
#include <glm/vec2.hpp>

#include "engine/core/world.h"

class PraiseTextManager : public engine::Component {
  public:
    float moveValue = 0.0f;
    float lifeTime = 1.0f;
    glm::vec2 initPos{0.0f, 0.0f};
    float nowTime = 0.0f;

    void Start() override;
    void Update() override;
};
