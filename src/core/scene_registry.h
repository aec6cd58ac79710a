#pragma once
// The game's scenes, registered by name with their builders. The developer
// scenes (the test menu, the game picker, the sandboxes) are not among them:
// development builds register those from the top (debug/debug_tools.h).
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

void RegisterGameScenes(engine::World& world);

// A part that a layer above core puts on the resident root object whenever
// "Main" is built (the developer's frame-rate button). Registered once at
// start; registering the same part again changes nothing.
using ResidentPart = void (*)(engine::GameObject& root);
void AddResidentPart(ResidentPart part);
// The parts registered so far, in order.
const std::vector<ResidentPart>& ResidentParts();
