#pragma once
// The one table of mini-games: each one's number, scene, scene builder and the
// built-in player's strategy for it. The scene registry registers the
// builders from it, the built-in player's registry the strategies; routing
// (AppManager), below the games, reads the same names from core/base/game_type.h.
#include <array>
#include <memory>

#include "core/base/game_type.h"

namespace engine {
class Scene;
}
class AutoPlayStrategy;

struct MiniGame {
    GameType type;
    const char* sceneName;
    void (*buildScene)(engine::Scene& scene);
    std::unique_ptr<AutoPlayStrategy> (*makeAutoPlay)();
};

const std::array<MiniGame, 5>& MiniGames();
