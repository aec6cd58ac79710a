#pragma once
// Small pointer moves the built-in player's strategies share.
#include <glm/vec2.hpp>

namespace engine {
class Component;
}

namespace auto_play {

// The middle of the screen, in screen pixels.
glm::vec2 ScreenCentre();
// A press and a release at once at `at` (screen pixels).
void Tap(glm::vec2 at);
// The middle of the screen rectangle of the UI element `c` sits on.
glm::vec2 CentreOf(engine::Component* c);

}  // namespace auto_play
