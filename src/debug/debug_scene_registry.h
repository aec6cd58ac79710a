#pragma once
// The debug scenes: the test menu, the game picker and the sandboxes.
namespace engine {
class World;
}

void RegisterDebugScenes(engine::World& world);
