#pragma once
// Every scene of the game, registered by name with its builder.
namespace engine {
class World;
}

void RegisterGameScenes(engine::World& world);
