#pragma once
// Advances every enabled Animator once per frame in the world's late system
// pass, in the order the animators were enabled.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"

namespace engine {

class Animator;

class AnimationSystem : public System {
  public:
    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t Count() const;

    void LateUpdate(float deltaTime) override;
    // Before tweens, so a tween may adjust what an animation wrote.
    int Order() const override { return -10; }

  private:
    std::vector<Ref<Animator>> animators_;
    bool updating_ = false;
};

}  // namespace engine
