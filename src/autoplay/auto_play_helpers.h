#pragma once
// Small pointer moves the built-in player's strategies share.
#include <glm/vec2.hpp>
#include <initializer_list>
#include <string>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace auto_play {

// The middle of the screen, in screen pixels.
glm::vec2 ScreenCentre();
// A press and a release at once at `at` (screen pixels).
void Tap(glm::vec2 at);
// The middle of the screen rectangle of the UI element `c` sits on.
glm::vec2 CentreOf(engine::Component* c);

// On the instruction screen: counts the frame in `waitFrames` and taps the
// middle of the screen every 20th one.
void TapStartScreen(int& waitFrames);
// On the result screen: once `resultRoot` shows, counts the frame in
// `resultFrames` and taps the middle of the screen on the 30th. Returns true
// on that tap.
bool TapResultScreen(engine::GameObject* resultRoot, int& resultFrames);
// Numbers for the play trace, to the bit (hexadecimal floats), space apart.
std::string TraceNumbers(std::initializer_list<float> values);

}  // namespace auto_play
