/*
 * Keeps the list of enabled animators and advances each of them once per late update. Slots are
 * never erased while a pass is running: a removal then only empties its slot, so the loop's
 * indices stay valid, and the list is compacted when the pass ends. Adding an animator twice has
 * no effect.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/world.h"

namespace engine {

void AnimationSystem::Add(Animator* animator) {
    for (const auto& a : animators_)
        if (a.Get() == animator) return;
    animators_.emplace_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    for (auto& a : animators_)
        if (a.Get() == animator) a.Reset();
    if (!updating_) std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

size_t AnimationSystem::Count() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(),
                                             [](const Ref<Animator>& a) { return bool(a); }));
}

void AnimationSystem::LateUpdate(float deltaTime) {
    const World* world = World::TryCurrent();
    // Real time is capped at the world's maximum step, so a long stall does not make unscaled
    // animations leap ahead. Without a current world, the given delta serves both kinds.
    const float unscaled =
        world ? std::min(world->time.unscaledDeltaTime, world->time.maximumDeltaTime) : deltaTime;
    updating_ = true;
    // Index loop: an animator enabled meanwhile is appended and runs next frame.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->Advance(a->useUnscaledTime ? unscaled : deltaTime);
    }
    updating_ = false;
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
