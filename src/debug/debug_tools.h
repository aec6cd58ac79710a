#pragma once
// The developer's tools in the game: the test menu, the game picker and the
// sandboxes, and the "FPS" button on the resident root object. Development
// builds (CMake option WASHDAY_DEV_TOOLS) register them at start, from the
// app; a release build has none of them, and a player can't reach them.
#include <string>
#include <vector>

namespace engine {
class World;
}

// Registers the developer scenes in `world` and puts the frame-rate button on
// the resident root object of every later "Main".
void RegisterDebugTools(engine::World& world);

// The names of the developer scenes, whether this build has them or not: a
// release build refuses them by name (debug_scene_names.cpp, which links none
// of the scenes).
const std::vector<std::string>& DebugSceneNames();
