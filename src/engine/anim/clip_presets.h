#pragma once
// Ready-made clips for the motions the game's prefabs share: dialogs popping
// in and out, a squash when something lands, an idle bob. Each animates the
// object at `path` ("" for the animated object itself).
#include <memory>
#include <string>

#include "engine/anim/animation_clip.h"

namespace engine {

class ClipPresets {
  public:
    ClipPresets() = delete;

    // Scale 0 -> overshoot -> 1 (one-shot).
    static std::shared_ptr<AnimationClip> PopIn(const std::string& path = "", float seconds = 0.3f);
    // Scale 1 -> slight swell -> 0 (one-shot).
    static std::shared_ptr<AnimationClip> PopOut(const std::string& path = "",
                                                 float seconds = 0.2f);
    // Squash and stretch back to rest (one-shot), e.g. a basket catching.
    static std::shared_ptr<AnimationClip> Squash(const std::string& path = "",
                                                 float seconds = 0.35f);
    // Gentle up-and-down loop around `rest`.
    static std::shared_ptr<AnimationClip> Bob(const std::string& path = "", float height = 0.1f,
                                              float seconds = 1.2f, glm::vec3 rest = glm::vec3(0));
};

}  // namespace engine
